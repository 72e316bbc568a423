#pragma once
// One kind of enemy wave: which enemy, how many, how likely and up to which loop.

#include <string>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetChecks.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Vector.h"

namespace lw {

struct SpawnSettings : Asset {
    float spawnChance = 1;    // 0 to 1: whether the entry spawns at all in a pass
    int maxLevel = 10;        // the last loop in which it spawns
    std::string enemyPrefab;  // the object pool's key of the enemy
    Vector2Int count;         // x = min, y = max, inclusive; a fresh draw before every enemy

    static void Describe(AssetSchema<SpawnSettings>& s) {
        s.Field("spawnChance", &SpawnSettings::spawnChance).Range(0, 1);
        s.Field("maxLevel", &SpawnSettings::maxLevel).Min(0);
        s.Field("enemyPrefab", &SpawnSettings::enemyPrefab).NotEmpty().Required();
        s.Field("count", &SpawnSettings::count).Min(0).Required().Satisfies(OrderedPairProblem);
    }
};

}  // namespace lw
