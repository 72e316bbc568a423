/*
 * Keeps two marks in step with game events. A level unload raises mark 0 and stores the equipment
 * as unchecked, and CheckEquiped undoes both; mark 1 is not stored but worked out again at each
 * menu load. Both subscriptions use this as their key and end in OnDestroy.
 */
#include "powers/NewItemsController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "powers/InventoryItemsController.h"
#include "powers/InventorySortController.h"
#include "save/SLS.h"
#include "util/InvokeExtensions.h"

namespace lw {

void NewItemsController::Start() {
    GameC::onLevelUnload.Add([this] { ActivateEquiped(); }, this);
    GameC::onMenuLoad.Add([this] { CheckFuse(); }, this);
    const SaveLoadData* data = SLS::TryData();
    // Restores the mark from the save; without save data it stays hidden.
    ShowMark(0, data && !data->Game.EquipedChecked.Value());
}

void NewItemsController::OnDestroy() {
    GameC::onLevelUnload.RemoveByKey(this);
    GameC::onMenuLoad.RemoveByKey(this);
}

void NewItemsController::ShowMark(size_t index, bool on) {
    if (index < marks.size() && marks[index]) marks[index]->gameObject().SetActive(on);
}

void NewItemsController::ActivateEquiped() {
    ShowMark(0, true);
    if (SaveLoadData* data = SLS::TryData()) data->Game.EquipedChecked.SetValue(false);
}

// Ids of other screens are ignored, so it can be told of any screen change.
void NewItemsController::CheckEquiped(int screemId) {
    if (screemId != equipId) return;
    ShowMark(0, false);
    if (SaveLoadData* data = SLS::TryData()) data->Game.EquipedChecked.SetValue(true);
}

void NewItemsController::CheckFuse() {
    ShowMark(1, false);
    // The list is examined a frame later, after the other menu-load handlers have run; until then
    // the mark stays hidden.
    InvokeExtensions::Invoke(this, 1, [this] {
        if (!invItems) return;
        bool any = false;
        for (const auto& group : InventorySortController::GroupByKey(invItems->unequipedItems))
            any = any || InventorySortController::CanFuse(group);
        ShowMark(1, any);
    });
}

}  // namespace lw
