#include "tutorial/FuseFTUEController.h"

#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "save/SLS.h"
#include "services/FirebaseABHelper.h"

namespace lw {

void FuseFTUEController::Start() {
    const SaveLoadData* data = SLS::TryData();
    if (data && data->FTUE.FuseFTUE.Value()) GameC::onMenuLoad.Add([this] { Check(); }, this);
}

void FuseFTUEController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
    UIFTUEController::OnDestroy();
}

void FuseFTUEController::Check() {
    SaveLoadData* data = SLS::TryData();
    if (!data || !data->FTUE.FuseFTUE.Value()) return;
    const bool second = FirebaseABHelper::tutorialType2FTUE;
    // The second variant's player level, reached or passed (passed: the fuse tab would stay locked for
    // good); the first variant waits for the element tutorial.
    if (second ? data->Game.PlayerLevel.Value() < playerLvlToActivate : data->FTUE.ElementFTUE.Value())
        return;
    if (!ReadyToShow()) return;
    if (second) {
        GameC::onMenuLoad.RemoveByKey(this);
        if (fuseTab) fuseTab->SetInteractable(true);
    }
    Show();
}

void FuseFTUEController::OnDone() {
    UIFTUEController::OnDone();
    GameC::onMenuLoad.RemoveByKey(this);
    if (SaveLoadData* data = SLS::TryData()) data->FTUE.FuseFTUE.SetValue(false);
}

}  // namespace lw
