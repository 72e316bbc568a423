#pragma once
// The limits of upgrading a power. maxLvl and both costs can be overwritten by the remote
// configuration; the price of one upgrade itself comes from the upgrade panel's per-level cost list.

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"

namespace lw {

struct PowerUpgradeSettings : Asset {
    int maxLvl = 10;             // the highest level a power can be upgraded to
    int costPerLevel = 100;      // received remotely; no rule reads it
    int costPerRareness = 1000;  // received remotely; no rule reads it

    static void Describe(AssetSchema<PowerUpgradeSettings>& s) {
        s.Field("maxLvl", &PowerUpgradeSettings::maxLvl).Min(1);
        s.Field("costPerLevel", &PowerUpgradeSettings::costPerLevel).Min(0);
        s.Field("costPerRareness", &PowerUpgradeSettings::costPerRareness).Min(0);
    }
};

}  // namespace lw
