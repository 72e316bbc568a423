/*
 * Runs on menu loads while the saved element flag is still set: Start adds the check, Check shows
 * the tutorial once its conditions hold, and OnDone clears the flag and takes the listener off. A
 * true flag in `FTUE` means that the tutorial is still to be done.
 */
#include "tutorial/ElementFTUEController.h"

#include "engine/core/GameObject.h"
#include "game/GameC.h"
#include "save/SLS.h"
#include "services/FirebaseABHelper.h"

namespace lw {

void ElementFTUEController::Start() {
    const SaveLoadData* data = SLS::TryData();
    if (data && data->FTUE.ElementFTUE.Value()) GameC::onMenuLoad.Add([this] { Check(); }, this);
}

void ElementFTUEController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
    UIFTUEController::OnDestroy();
}

void ElementFTUEController::Check() {
    SaveLoadData* data = SLS::TryData();
    if (!data || running()) return;
    const auto& ftue = data->FTUE;
    const bool hide = FirebaseABHelper::hideElementsFTUE;
    if (ftue.ElementFTUE.Value() && hide)
        for (GameObject* go : disableBeforeTutorial)
            if (go) go->SetActive(false);
    // Goes on when the element flag is true and the equip flag is false, that is, equipping has
    // been taught.
    if (!ftue.ElementFTUE.Value() || ftue.EquipFTUE.Value()) return;
    // The second variant's player level, reached or passed.
    if (FirebaseABHelper::tutorialType2FTUE && data->Game.PlayerLevel.Value() < playerLvlToActivate) return;
    if (!ReadyToShow()) return;
    // Without the second variant the listener stays until OnDone, and running() turns away a menu
    // load in between.
    if (FirebaseABHelper::tutorialType2FTUE) GameC::onMenuLoad.RemoveByKey(this);
    Show();
    if (hide)
        for (GameObject* go : disableBeforeTutorial)
            if (go) go->SetActive(true);
}

void ElementFTUEController::OnDone() {
    UIFTUEController::OnDone();
    GameC::onMenuLoad.RemoveByKey(this);
    if (SaveLoadData* data = SLS::TryData()) data->FTUE.ElementFTUE.SetValue(false);
}

}  // namespace lw
