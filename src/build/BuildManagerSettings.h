#pragma once
// The player's building offer of a level: how many buildings are offered at once, and the pool they are
// drawn from with per-building limits. The level works on a copy of the pool, so what a level uses up
// never changes the asset.

#include <vector>

#include "build/BuildCount.h"
#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct BuildPrefab;

struct BuildManagerSettings : Asset {
    int buildPerSelection = 3;
    std::vector<BuildCount> buildPool;

    // `num` independent uniform picks from `pool`, in draw order; the same building may come up more
    // than once. Nothing from an empty pool.
    static std::vector<const BuildPrefab*> SelectRandomBuild(int num, const std::vector<BuildCount>& pool);

    static void Describe(AssetSchema<BuildManagerSettings>& s) {
        s.Field("buildPerSelection", &BuildManagerSettings::buildPerSelection).Min(1);
        s.Field("buildPool", &BuildManagerSettings::buildPool).NotEmpty().Required();
    }
};

}  // namespace lw
