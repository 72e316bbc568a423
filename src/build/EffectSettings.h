#pragma once
// One kind of area effect: a stats bonus for one side of every fight on an affected tile, and the
// particle that marks such a tile.

#include <string>

#include "combat/Stats.h"
#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct EffectSettings : Asset {
    bool friendlyEffect = true;  // true: the hero's side; false: the enemies'
    Stats stats;                 // added to each character of that side for the fight
    std::string tileEffectVfx;   // the object pool's key of the tile particle; empty: none

    // A bonus shortens the turn multiplier by its multiTurnDuration; an effect leaves the pace of a fight
    // alone unless its asset says otherwise.
    EffectSettings() { stats.multiTurnDuration = 0; }

    static void Describe(AssetSchema<EffectSettings>& s) {
        s.Field("friendlyEffect", &EffectSettings::friendlyEffect).Required();
        s.Field("stats", &EffectSettings::stats).Required();
        s.Field("tileEffectVfx", &EffectSettings::tileEffectVfx);
    }
};

}  // namespace lw
