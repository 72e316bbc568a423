#pragma once
// The location cards of the map screen, in the place the menu keeps for them:
//
//   Cards               LocationScrolling, LocationUnlockController (clips to the place)
//     Card<i>           LocationUI: Picture, Name, Hint (the locked card's way to open it)
//   TopScore            MaxLoopUI: "Top Score:\nLoop 4/10" of the selected location
//
// A sideways swipe on the map screen slides to the other card; the selection goes to the play button
// (which location Play loads) and to the top score.

namespace lw {

class InputController;
class LocationScrolling;
class PlayButtonController;
class Transform;

namespace LocationCardsBuilder {

// `place` is the map screen's room for the cards; `screenId` the map screen's menu index.
LocationScrolling* Build(Transform* place, PlayButtonController* play, InputController* input, int screenId);

}  // namespace LocationCardsBuilder
}  // namespace lw
