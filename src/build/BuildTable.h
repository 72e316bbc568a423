#pragma once
// A level's buildings for automatic placement, grouped by element in the order Fire, Earth, Water (the
// level pairs group i with the menu's element chance i).

#include <vector>

#include "build/BuildElemet.h"
#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct BuildTable : Asset {
    std::vector<BuildElemet> builds;

    // The index of a group drawn by the groups' element chances: a draw from 1 to 100 against the
    // running sum of the chances in list order. When the chances never reach the draw (they sum to less
    // than 100, or the list is empty), 0.
    static int GetChance(const std::vector<BuildElemet>& nums);

    static void Describe(AssetSchema<BuildTable>& s) { s.Field("builds", &BuildTable::builds).NotEmpty(); }
};

}  // namespace lw
