#include "tutorial/EquipmentFTUEController.h"

#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "save/SLS.h"
#include "services/FirebaseABHelper.h"

namespace lw {

void EquipmentFTUEController::Start() {
    if (FirebaseABHelper::tutorialType2FTUE)
        GameC::onMenuLoad.Add([this] { Check(); }, this);
    else
        GameC::onMenuLoad.AddOnce([this] { Check(); }, this);
}

void EquipmentFTUEController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
    UIFTUEController::OnDestroy();
}

void EquipmentFTUEController::Check() {
    SaveLoadData* data = SLS::TryData();
    if (!data || !data->FTUE.EquipFTUE.Value()) return;
    // With the second variant it waits for its player level; reached or passed (a run can raise the level
    // by more than one, and the powers tab would otherwise stay locked for good).
    if (FirebaseABHelper::tutorialType2FTUE && data->Game.PlayerLevel.Value() < playerLvlToActivate) return;
    if (!ReadyToShow()) return;
    auto& coins = data->Game.Coins;
    if (FirebaseABHelper::tutorialType2FTUE) {
        GameC::onMenuLoad.RemoveByKey(this);
        if (powersTab) powersTab->SetInteractable(true);
        coins.SetValue(100);
    } else if (coins.Value() < 100) {
        coins.SetValue(coins.Value() + 100);
    }
    Show();
}

void EquipmentFTUEController::OnDone() {
    UIFTUEController::OnDone();
    if (SaveLoadData* data = SLS::TryData()) data->FTUE.EquipFTUE.SetValue(false);
}

}  // namespace lw
