#pragma once
// A scripted placement of a level: put `build` on `slot` in loop `loop`, when the loop's tile counter
// reaches `tile` (0: at the loop's start). The slot is an object of the level, so the level builder
// fills these in code.

#include "build/SlotBuild.h"
#include "engine/core/Object.h"

namespace lw {

struct BuildPrefab;

struct BuildRule {
    const BuildPrefab* build = nullptr;
    Ref<SlotBuild> slot;
    int loop = 0;
    int tile = 0;
};

}  // namespace lw
