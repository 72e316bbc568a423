/*
 * Gathers dropped items through the drop event and passes them to the choice screen when the loop
 * asks for a choice. A pick is worn through the hero's inventory, and hiding the screen empties
 * the collection before control returns to the caller. Screen and inventory are looked up once, in
 * Start, and held as Refs, so either may vanish during the level.
 */
#include "powers/LevelInventoryController.h"

#include "combat/DropController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "powers/InventoryController.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"

namespace lw {

void LevelInventoryController::Start() {
    if (LevelUI* ui = LevelUI::inst()) _itemSelector = ui->itemSelectorUI;
    if (PlayerLoopController* loop = PlayerLoopController::inst(); loop && loop->player)
        _playerInventory = loop->player->GetComponent<InventoryController>();
    collectedItems.clear();
    DropController::onItemDrop.Add([this](const std::shared_ptr<InventoryItemInfo>& item) { AddItem(item); },
                                   this);
}

void LevelInventoryController::OnDestroy() {
    // Both events hold handlers that capture `this`, so they must be removed under the same key
    // before the object goes.
    DropController::onItemDrop.RemoveByKey(this);
    if (ItemSelectorControllerUI* selector = _itemSelector.get()) selector->onHide.RemoveByKey(this);
}

ItemSelectorControllerUI* LevelInventoryController::itemSelector() const {
    return _itemSelector.get();
}

InventoryController* LevelInventoryController::playerInventory() const {
    return _playerInventory.get();
}

void LevelInventoryController::AddItem(const std::shared_ptr<InventoryItemInfo>& item) {
    // Duplicates are kept, and any entry makes HasChoice true.
    collectedItems.push_back(item);
}

void LevelInventoryController::PlayerItemSelection(std::function<void()> callback) {
    ItemSelectorControllerUI* selector = _itemSelector.get();
    if (!selector) {
        Log::Warning("LevelInventoryController: no item choice screen; the collected items are dropped");
        collectedItems.clear();
        if (callback) callback();
        return;
    }
    // The pick handler captures its own Ref, so it does not need this controller, and a pick does
    // nothing once the inventory is gone.
    Ref<InventoryController> inventory = _playerInventory;
    selector->Setup(collectedItems, inventory.get(),
                    [inventory](const std::shared_ptr<InventoryItemInfo>& item) {
                        if (InventoryController* inv = inventory.get()) inv->EquipItem(item);
                    });
    // Added before the callback's handler so that the collection is cleared first; by the time the
    // callback runs, HasChoice no longer reports the old items.
    selector->onHide.AddOnce([this] { collectedItems.clear(); }, this);
    selector->onHide.AddOnce(
        [callback = std::move(callback)] {
            if (callback) callback();
        },
        this);
}

}  // namespace lw
