#pragma once
// The ways out of an end screen. The continue button goes to the menu ("Continue" while the core tutorial
// runs, "Menu" after it). Outside the core tutorial two more show: Play again, the same level once more,
// and after a win Next level, the next location when it is open. Both are plays and pay their energy as
// the menu's play button does; with too little energy they go to the menu instead, where the energy offer
// is.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class Button;
class EnergyController;
class EndUI;

class EndScreenButtons : public Component {
public:
    EndUI* screen = nullptr;
    Button* continueButton = nullptr;
    Button* playAgain = nullptr;
    Button* nextLevel = nullptr;  // none on the lose screen
    EnergyController* energy = nullptr;
    std::string continueText = "Continue";
    std::string menuText = "Menu";

    void Awake() override;
    void OnEnable() override;

    void PlayAgain();
    void NextLevel();
    // The location after the current one is there and open.
    static bool NextLocationOpen();

private:
    // Pays one play; false (and off to the menu) when there is too little energy.
    bool Pay();
};

}  // namespace lw
