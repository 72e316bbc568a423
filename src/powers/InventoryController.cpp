/*
 * Keeps the list of worn items and the hero's stats in step. Equipping runs through unequipping
 * first, so a type is replaced rather than doubled, and each change reaches the list and the stats
 * before its event fires. Without a stats component the list and the events still work.
 */
#include "powers/InventoryController.h"

#include <algorithm>

#include "combat/StatsController.h"
#include "engine/core/GameObject.h"

namespace lw {

void InventoryController::Awake() {
    if (!stats) stats = GetComponent<StatsController>();
}

void InventoryController::EquipItem(const std::shared_ptr<InventoryItemInfo>& itemToAdd) {
    if (!itemToAdd) return;
    // Hold it: the caller's reference may be the very list entry that unequipping touches.
    std::shared_ptr<InventoryItemInfo> item = itemToAdd;
    UnequipItem(item->itemType);
    equipedItems.push_back(item);
    if (stats) stats->AddStats(item->stats);
    onItemEquip.Invoke(item);
}

void InventoryController::UnequipItem(InventoryItemType typeToRemove) {
    auto it = std::find_if(equipedItems.begin(), equipedItems.end(), [typeToRemove](const auto& item) {
        return item && item->itemType == typeToRemove;
    });
    if (it == equipedItems.end()) return;
    // This copy keeps the item alive past the erase, which also ends the use of `it`, so listeners
    // still get a valid item.
    std::shared_ptr<InventoryItemInfo> item = *it;
    if (stats) stats->RemoveStats(item->stats);
    equipedItems.erase(it);
    onItemUnequip.Invoke(item);
}

InventoryItemInfo* InventoryController::GetItemInfo(InventoryItemType itemType) const {
    for (const auto& item : equipedItems)
        if (item && item->itemType == itemType) return item.get();
    return nullptr;
}

int InventoryController::GetMaxRareness() const {
    // Starting at 0 gives the result for an empty list.
    int best = 0;
    for (const auto& item : equipedItems)
        if (item) best = std::max(best, item->rareness);
    return best;
}

}  // namespace lw
