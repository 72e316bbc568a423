#pragma once
// The pictures of one equipment slot, one per rareness (index 0 = rareness 0).

#include <string>
#include <vector>

#include "engine/asset/AssetSchema.h"
#include "powers/InventoryItemType.h"

namespace lw {

struct ItemSprite {
    InventoryItemType itemType = InventoryItemType::Head;
    std::vector<std::string> icon;  // sprite names by rareness

    static void Describe(AssetSchema<ItemSprite>& s) {
        s.Field("itemType", &ItemSprite::itemType).Required();
        s.Field("icon", &ItemSprite::icon).NotEmpty().Required();
    }
};

}  // namespace lw
