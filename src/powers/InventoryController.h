#pragma once
// The hero's worn equipment inside a level: at most one item per body slot, each adding its stats to
// the hero's. Nothing of it is saved.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "powers/InventoryItemInfo.h"
#include "powers/InventoryItemType.h"

namespace lw {

class StatsController;

class InventoryController : public Component {
public:
    StatsController* stats = nullptr;  // the hero's; found on the same object when left empty
    std::vector<std::shared_ptr<InventoryItemInfo>> equipedItems;
    WiredEvent<std::shared_ptr<InventoryItemInfo>> onItemEquip;
    WiredEvent<std::shared_ptr<InventoryItemInfo>> onItemUnequip;

    // Takes off the worn item of the same type first.
    void EquipItem(const std::shared_ptr<InventoryItemInfo>& itemToAdd);
    void UnequipItem(InventoryItemType typeToRemove);
    // The worn item of that type, or null.
    InventoryItemInfo* GetItemInfo(InventoryItemType itemType) const;
    // The highest rareness among worn items; 0 when nothing is worn.
    int GetMaxRareness() const;

    void Awake() override;
};

}  // namespace lw
