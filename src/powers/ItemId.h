#pragma once
// One row of the power sprite table: a sprite id, as the save document stores it, and its picture.
// The generators give every new power the id of its kind number (0 to 8).

#include <string>

#include "engine/asset/AssetSchema.h"

namespace lw {

struct ItemId {
    int id = 0;
    std::string icon;  // sprite name

    static void Describe(AssetSchema<ItemId>& s) {
        s.Field("id", &ItemId::id).Min(0).Required();
        s.Field("icon", &ItemId::icon).NotEmpty().Required();
    }
};

}  // namespace lw
