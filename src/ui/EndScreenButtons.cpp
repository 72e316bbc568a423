/*
 * Prepares the end screen's buttons each time it is enabled: OnEnable hides the two replay buttons
 * and passes those that apply to EndUI through moreButtons. A press on either goes through Pay,
 * which must return true before a level starts. During the core tutorial neither is offered, and
 * the continue button carries its other label.
 */
#include "ui/EndScreenButtons.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "meta/EnergyController.h"
#include "meta/EnergySettings.h"
#include "meta/LocationUnlockController.h"
#include "save/SLS.h"
#include "ui/EndUI.h"

namespace lw {

namespace {

bool InCoreTutorial() {
    SaveLoadData* data = SLS::TryData();
    return data && data->FTUE.CoreFTUE.Value();
}

}  // namespace

void EndScreenButtons::Awake() {
    if (continueButton)
        continueButton->onClick.Add(
            [] {
                if (GameC* game = GameC::inst()) game->LoadMenu();
            },
            this);
    if (playAgain) playAgain->onClick.Add([this] { PlayAgain(); }, this);
    if (nextLevel) nextLevel->onClick.Add([this] { NextLevel(); }, this);
}

bool EndScreenButtons::NextLocationOpen() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return false;
    // Level is used as an index: at level 4 of five locations next is 5, and 5 < 5 is false, so
    // the last location offers no next one.
    const int next = data->Game.Level.Value() + 1;
    return next < static_cast<int>(data->Locations.locations.size()) &&
           LocationUnlockController::IsOpen(data->Locations, next);
}

void EndScreenButtons::OnEnable() {
    const bool tutorial = InCoreTutorial();
    if (continueButton)
        if (Text* label = continueButton->gameObject().GetComponentInChildren<Text>(true))
            label->SetText(tutorial ? continueText : menuText);
    // What the screen shows once it has come in (EndUI::ShowContinueButton).
    if (screen) {
        // Cleared first, since the screen may be enabled again and would otherwise collect the
        // same buttons twice.
        screen->moreButtons.clear();
        if (!tutorial && playAgain) screen->moreButtons.push_back(playAgain);
        if (!tutorial && nextLevel && NextLocationOpen()) screen->moreButtons.push_back(nextLevel);
    }
    for (Button* b : {playAgain, nextLevel})
        if (b) b->gameObject().SetActive(false);
}

bool EndScreenButtons::Pay() {
    SaveLoadData* data = SLS::TryData();
    const EnergySettings* settings = EnergySettings::inst();
    if (!data || !settings) return true;    // a game without energy plays for free
    // Has to come before the comparison, or energy regained during the level would not count
    // towards this play.
    if (energy) energy->CalculateEnergy();  // what came back while the level ran
    // Having exactly the price is enough: with a price of 5, an energy of 5 plays and 4 goes to
    // the menu. The false result keeps the caller from restarting the level on top of that.
    if (data->Game.Energy.Value() < settings->energyPerPlay) {
        if (GameC* game = GameC::inst()) game->LoadMenu();
        return false;
    }
    if (energy)
        energy->OnPlay();
    else
        data->Game.Energy.Add(-settings->energyPerPlay);
    return true;
}

void EndScreenButtons::PlayAgain() {
    if (!Pay()) return;
    if (GameC* game = GameC::inst()) game->RestartLevel(true);
}

void EndScreenButtons::NextLevel() {
    // The location is checked before Pay, so a press that cannot lead anywhere costs no energy.
    if (!NextLocationOpen() || !Pay()) return;
    if (GameC* game = GameC::inst()) {
        game->NextLevel();
        game->RestartLevel(true);
    }
}

}  // namespace lw
