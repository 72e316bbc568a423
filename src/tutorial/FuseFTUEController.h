#pragma once
// The menu tutorial that teaches fusing powers. It waits for the element tutorial to be done; with the
// second tutorial variant instead for the player level `playerLvlToActivate`, and unlocks the fuse tab.

#include "tutorial/UIFTUEController.h"

namespace lw {

class Button;

class FuseFTUEController : public UIFTUEController {
public:
    Button* fuseTab = nullptr;

    FuseFTUEController() { reportParts = false; }
    void Start() override;
    void OnDestroy() override;

    void Check();

protected:
    void OnDone() override;
};

}  // namespace lw
