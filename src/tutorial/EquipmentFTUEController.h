#pragma once
// The menu tutorial that teaches equipping a power. Without the second tutorial variant it runs on the
// first menu load while it is pending, topping the coins up by 100 when the player has fewer than 100;
// with it, on the menu load at which the player level reaches `playerLvlToActivate`, unlocking the
// powers tab and setting the coins to exactly 100. Pressing the last step's button finishes it.

#include "tutorial/UIFTUEController.h"

namespace lw {

class Button;

class EquipmentFTUEController : public UIFTUEController {
public:
    Button* powersTab = nullptr;

    EquipmentFTUEController() { reportParts = false; }
    void Start() override;
    void OnDestroy() override;

    // Shows the tutorial when its conditions hold (what a menu load does).
    void Check();

protected:
    void OnDone() override;
};

}  // namespace lw
