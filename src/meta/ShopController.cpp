/*
 * Sets the shop tab's interactable state and icon from the EquipFTUE flag in the save document, at
 * start and on onMenuLoad.
 */
#include "meta/ShopController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "save/SLS.h"

namespace lw {

void ShopController::Start() {
    CheckTab();
    GameC::onMenuLoad.Add([this] { CheckTab(); }, this);
}

void ShopController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

void ShopController::CheckTab() {
    const SaveLoadData* data = SLS::TryData();
    // Without a save document the tab stays locked too.
    const bool unlocked = data && !data->FTUE.EquipFTUE.Value();
    if (shopTab) shopTab->SetInteractable(unlocked);
    if (tabIcon) tabIcon->SetSprite(unlocked ? shopIcon : lockIcon);
}

}  // namespace lw
