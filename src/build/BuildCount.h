#pragma once
// One entry of the player's build pool: a building and how many more times it may be picked. -1 means
// without limit; such an entry is never used up.

#include "build/BuildPrefab.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct BuildCount {
    int maxCount = -1;
    AssetRef<BuildPrefab> build;

    static void Describe(AssetSchema<BuildCount>& s) {
        s.Field("maxCount", &BuildCount::maxCount).Min(-1);
        s.Field("build", &BuildCount::build).Required();
    }
};

}  // namespace lw
