#pragma once
// The fight's timings, in seconds of game time. All designer values; nothing defaults in code.

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Vector.h"

namespace lw {

struct CombatSettings : Asset {
    float preCombatDelay = 0;   // from the set-up to the first turn
    float postCombatDelay = 0;  // from the deciding death to onCombatEnd
    Vector2 enemyAttackDelay;   // (min, max) of each enemy's first wait after the hero's first turn

    static void Describe(AssetSchema<CombatSettings>& s) {
        s.Field("preCombatDelay", &CombatSettings::preCombatDelay).Min(0).Required();
        s.Field("postCombatDelay", &CombatSettings::postCombatDelay).Min(0).Required();
        s.Field("enemyAttackDelay", &CombatSettings::enemyAttackDelay).Required();
    }
};

}  // namespace lw
