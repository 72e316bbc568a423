#pragma once
// One character type's starting numbers (the hero, each enemy kind). A character copies them when it is
// created, so a remote override that arrives later only reaches characters made after it.

#include "combat/AbstractStatsSettings.h"
#include "combat/Stats.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct StatsSettings : AbstractStatsSettings<Stats> {
    static void Describe(AssetSchema<StatsSettings>& s) {
        s.Field("stats", &StatsSettings::stats).Required();
    }
};

}  // namespace lw
