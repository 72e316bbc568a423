#pragma once
// Points the player at a better power once: at a menu load after the equip tutorial, from the fifth play
// on, while the player has never changed powers and the element check fails (a power that stands against
// the buildings ahead waits unequipped). Its first step points at the powers tab and finds that power
// (FindNeededPower, the first step's action); the second points at the power's card. Once it has pointed
// at a power it never shows again (Game.PowersChanged).

#include "tutorial/UIFTUEController.h"

namespace lw {

class BuildElementChecker;

class PowerChangeReminder : public UIFTUEController {
public:
    BuildElementChecker* checker = nullptr;
    int minPlayedTimes = 5;
    int delayFrames = 5;  // after the menu load, so the list and the forecast are in place

    void OnMenuLoad();
    void FindNeededPower();
    // Whether the reminder would show now (its conditions, without the delay).
    bool Due() const;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
