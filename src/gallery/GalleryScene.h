#pragma once
// The parts of the interface gallery (`loopwarden --demo ui`), each built into the current scene:
// the sample map with its camera, the panels of widgets, and the pop-up with its blurred backdrop.
// GalleryLayout.h says where everything goes; RegisterGalleryScenes (GameScenes.h) puts them together.

namespace lw {

class Canvas;

namespace Gallery {
// The map, its camera rig (with a shake for landings) and the effects that replay on it.
void BuildMap();
// The main canvas "Canvas" with the title, the frame-rate counter and every widget panel.
Canvas* BuildPanels();
// The pop-up canvas "Popup": off until the ButtonXL of the buttons panel opens it.
void BuildPopup();
// Shows the pop-up over the dimmed, blurred gallery (it scales in from 0.92 while fading in), and hides it.
void OpenPopup();
void ClosePopup();
}  // namespace Gallery

}  // namespace lw
