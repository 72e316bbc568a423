#pragma once
// One element group of a build table: the buildings of the group with the loops that unlock them. The
// group's `element` points at the menu's current chance of its element; the level fills it in when its
// random rule starts, so a table only lists the buildings.

#include <vector>

#include "build/BuildLevel.h"
#include "build/ElemetChance.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct BuildElemet {
    const ElemetChance* element = nullptr;  // filled at run time; none counts as a chance of 0
    std::vector<BuildLevel> builds;

    static void Describe(AssetSchema<BuildElemet>& s) { s.Field("builds", &BuildElemet::builds); }
};

}  // namespace lw
