#pragma once
// Limits of one spawner's pass: at most maxEntities enemies, after a random delay.

#include "engine/asset/Asset.h"
#include "engine/asset/AssetChecks.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Vector.h"

namespace lw {

struct SpawnerSettings : Asset {
    int maxEntities = 3;
    Vector2 spawnDelay{0.1f, 1.2f};  // seconds, min and max

    static void Describe(AssetSchema<SpawnerSettings>& s) {
        s.Field("maxEntities", &SpawnerSettings::maxEntities).Min(0).Required();
        s.Field("spawnDelay", &SpawnerSettings::spawnDelay).Min(0).Satisfies(OrderedPairProblem);
    }
};

}  // namespace lw
