/*
 * Draws a building offer from a pool by uniform picks; maxCount plays no part in the draw, so
 * using up a limit is left to the caller.
 */
#include "build/BuildManagerSettings.h"

#include "util/Random.h"

namespace lw {

std::vector<const BuildPrefab*> BuildManagerSettings::SelectRandomBuild(int num,
                                                                        const std::vector<BuildCount>& pool) {
    std::vector<const BuildPrefab*> picks;
    if (pool.empty()) return picks;
    for (int i = 0; i < num; ++i) {
        // The upper bound is exclusive: a pool of 3 gives an index from 0 to 2.
        const int index = Random::Range(0, static_cast<int>(pool.size()));
        picks.push_back(pool[static_cast<size_t>(index)].build.get());
    }
    return picks;
}

}  // namespace lw
