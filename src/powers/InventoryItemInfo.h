#pragma once
// An equipment item inside a level: worn on one body slot, it adds its stats to the hero's. Items are
// made by the loot generator during a level and never saved.

#include <string>

#include "combat/Stats.h"
#include "engine/asset/Asset.h"
#include "powers/InventoryItemType.h"

namespace lw {

struct InventoryItemInfo : Asset {
    InventoryItemType itemType = InventoryItemType::Head;
    std::string icon;  // sprite name; empty: none
    Stats stats;       // the bonus of wearing it
    int rareness = 0;  // 0 to 3
};

}  // namespace lw
