#pragma once
// Walks beside the menu tutorials. While one of them waits for a press, the mask's spotlight sits over the
// button it waits for (sized to it, and following it while it slides into place), the narrator's panel
// keeps clear of that button, and the arrow points at what the step is about; between two steps the plain
// backdrop covers everything, so no other press lands. When no tutorial runs, all of it is hidden.
//
// A step says what goes with it through Explain, from its action (the action runs when the step shows).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class ArrowFTUEController;
class GameObject;
class MaskFTUEController;
class NarratorController;
class UIFTUEController;

class UIFTUEGuide : public Component {
public:
    std::vector<Ref<UIFTUEController>> walks;
    MaskFTUEController* mask = nullptr;
    NarratorController* narrator = nullptr;
    ArrowFTUEController* arrow = nullptr;  // may be empty
    float holeMargin = 24;                 // canvas pixels of spotlight around the button
    // Where along the top edge of what it points at the arrow's tip goes (0 left, 1 right): a little in
    // from the left, clear of a centred line above it.
    float arrowAlong = 0.15f;
    // The narrator panel's anchored heights: low (its usual place) and high (when the button is there).
    float narratorLowY = 0;
    float narratorHighY = 0;

    // What goes with the step that shows now: Hoot's line (empty: quiet) and what the arrow points at
    // (null: no arrow) until the step is pressed.
    void Explain(const std::string& line, GameObject* arrowAt);

    void LateUpdate() override;

    // The walk being guided now, or null.
    UIFTUEController* current() const;

private:
    void Follow(UIFTUEController& walk);
    void Stop();
    bool guiding_ = false;
    Ref<UIFTUEController> shownWalk_;
    int shownStep_ = -1;
    Ref<UIFTUEController> explainedWalk_;
    int explainedStep_ = -1;
    Ref<GameObject> arrowAt_;
};

}  // namespace lw
