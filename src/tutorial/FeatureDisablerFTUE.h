#pragma once
// Locks the menu's powers and fuse tabs in the second tutorial variant until their tutorials are done.
// In the first variant the tabs stay as they are.
//
// It acts when the experiment flags settle; when it wakes after that (it lives in the menu, which only
// loads once they have), it acts at once.

#include "engine/core/Component.h"

namespace lw {

class Button;

class FeatureDisablerFTUE : public Component {
public:
    Button* powersTab = nullptr;
    Button* fuseTab = nullptr;

    void Start() override;
    void OnDestroy() override;

    // Applies the tab locks for the flags as they stand.
    void Apply();
};

}  // namespace lw
