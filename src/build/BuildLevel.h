#pragma once
// A building of an element group that becomes available from loop `minLevel` on.

#include "build/BuildPrefab.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct BuildLevel {
    int minLevel = 0;
    AssetRef<BuildPrefab> build;

    static void Describe(AssetSchema<BuildLevel>& s) {
        s.Field("minLevel", &BuildLevel::minLevel).Min(0);
        s.Field("build", &BuildLevel::build).Required();
    }
};

}  // namespace lw
