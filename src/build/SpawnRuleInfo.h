#pragma once
// One placement a spawn rule asks for: a building template on a slot, now (spawnDelay 0) or when the
// loop's tile counter reaches spawnDelay.

#include "build/SlotBuild.h"
#include "engine/core/Object.h"

namespace lw {

struct BuildPrefab;

struct SpawnRuleInfo {
    const BuildPrefab* build = nullptr;
    Ref<SlotBuild> slot;
    int spawnDelay = 0;
};

}  // namespace lw
