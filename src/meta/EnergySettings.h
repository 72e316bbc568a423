#pragma once
// What a play costs and how energy comes back: one unit every `minutesPerEnergy` minutes of real time,
// up to `maxEnergy` (chest rewards and rewarded videos may go past it). A rewarded video gives one play's
// worth.

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct EnergySettings : SingletonAsset<EnergySettings> {
    int maxEnergy = 0;
    int energyPerPlay = 0;
    int minutesPerEnergy = 0;

    static void Describe(AssetSchema<EnergySettings>& s) {
        s.Field("maxEnergy", &EnergySettings::maxEnergy).Range(1, 100000).Required();
        s.Field("energyPerPlay", &EnergySettings::energyPerPlay).Range(0, 100000).Required();
        s.Field("minutesPerEnergy", &EnergySettings::minutesPerEnergy).Range(0, 100000).Required();
    }
};

}  // namespace lw
