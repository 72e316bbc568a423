#pragma once
// An equipped attack's card in the hero's panel during a fight: the dimmed picture with a bright copy
// over it that fills up turn by turn, and the turns left. After its use an attack of cooldown 3 shows 3
// (empty), then 2 (a third), 1 (two thirds), then full with no number.

#include "powers/PowerUI.h"

namespace lw {

class PowerCooldownUI : public PowerUI {
public:
    Image* topIcon = nullptr;  // the filling picture over the dimmed one
    Text* cooldownText = nullptr;
    int _currentCooldown = 0;  // turns left

    void LoadUI(std::shared_ptr<PowerSettings> pwr) override;
    void EmptyUI() override;
    void SetFillFull();
    void SetFillEmpty();
    void SetFillPlusOne();

private:
    // The shown power's cooldown if it is an attack, else 0.
    int Cooldown() const;
};

}  // namespace lw
