#pragma once
// What the tutorials draw over a level or the menu, on two canvases of their own at the scene's root:
//
//   TutorialVeil   Mask (the veil: a spotlight hole and four dark sides around it), Backdrop
//   Pointers       Welcome (the tapping hand and its typed line; levels with a welcome text only), Finger,
//                  Arrow, Narrator (NarratorController; Panel with Face, Bubble/Text and NextButton)
//
// The veil draws over the scene's screens (up to 35); a lifted button draws at 99, above the veil; the
// pointers and Hoot's panel at 110, so Next always answers.

#include <string>
#include <vector>

namespace lw {

class ArrowFTUEController;
class FingerFTUEController;
class MaskFTUEController;
class NarratorController;
class TutorialItem;

struct TutorialOverlay {
    MaskFTUEController* mask = nullptr;
    FingerFTUEController* finger = nullptr;
    ArrowFTUEController* arrow = nullptr;
    NarratorController* narrator = nullptr;
    std::vector<TutorialItem*> welcome;  // the welcome hint's items: the tapping hand, the typed line
};

namespace TutorialOverlayBuilder {

inline constexpr int kVeilOrder = 60;
inline constexpr int kPointerOrder = 110;
// Hoot's panel (360 high, by its centre above the bottom): under the map in a level; in the menu just
// above the tab bar, or under the top bar when the button of a step is down there.
inline constexpr float kNarratorLevelY = 230;
inline constexpr float kNarratorMenuY = 410;
inline constexpr float kNarratorMenuHighY = 1530;

// Builds the overlay in the scene being built; `welcomeText` empty: no welcome hint.
TutorialOverlay Build(const std::string& welcomeText);

}  // namespace TutorialOverlayBuilder
}  // namespace lw
