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
    if (!data || running() || !data->FTUE.FuseFTUE.Value()) return;
    if (FirebaseABHelper::tutorialType2FTUE) {
        if (data->Game.PlayerLevel.Value() != playerLvlToActivate) return;
        GameC::onMenuLoad.RemoveByKey(this);
        if (fuseTab) fuseTab->SetInteractable(true);
    } else if (data->FTUE.ElementFTUE.Value()) {
        return;
    }
    Show();
}

void FuseFTUEController::OnDone() {
    UIFTUEController::OnDone();
    GameC::onMenuLoad.RemoveByKey(this);
    if (SaveLoadData* data = SLS::TryData()) data->FTUE.FuseFTUE.SetValue(false);
}

}  // namespace lw
