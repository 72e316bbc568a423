#pragma once
// The tutorial hints' gallery (`loopwarden --demo tutorial`): the five hint kinds, each playing over a
// small stand-in of the place a designer would use it: the tapping hand on a play button, a line typing
// itself, the sideways swipe over a location card, the swipe up over the power list, the hold-and-drag
// over the map. The typed line starts over every few seconds.

namespace lw {

class SceneManager;

void RegisterTutorialGallery(SceneManager& scenes);

}  // namespace lw
