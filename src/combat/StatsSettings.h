#pragma once
// One character type's starting numbers (the hero, each enemy kind). A character copies them when it is
// created, so a remote override that arrives later only reaches characters made after it.

#include <string>

#include "combat/AbstractStatsSettings.h"
#include "combat/Stats.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct StatsSettings : AbstractStatsSettings<Stats> {
    // What is wrong with `stats` as a character's starting numbers, or an empty text: a character needs
    // hit points (a hero with none never ends a level), and none of its numbers may be below zero.
    static std::string CharacterStatsProblem(const Stats& stats) {
        if (stats.maxHp < 1) return "maxHp must be at least 1 (it is " + std::to_string(stats.maxHp) + ")";
        if (stats.baseAttackDamage < 0) return "baseAttackDamage must not be below 0";
        if (stats.regenHp < 0) return "regenHp must not be below 0";
        if (stats.armor < 0) return "armor must not be below 0";
        if (stats.dodge < 0) return "dodge must be from 0 to 1";
        if (!(stats.baseTurnDuration > 0) || !(stats.multiTurnDuration > 0))
            return "baseTurnDuration and multiTurnDuration must be above 0";
        return {};
    }

    static void Describe(AssetSchema<StatsSettings>& s) {
        // Bonus records share the Stats struct and may take numbers away; a character's own must make sense.
        s.Field("stats", &StatsSettings::stats).Required().Satisfies(CharacterStatsProblem);
    }
};

}  // namespace lw
