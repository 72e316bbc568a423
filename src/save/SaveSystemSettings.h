#pragma once
// The designer's value of the save system: how long the window lasts in which save requests are gathered
// into one write.

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct SaveSystemSettings : SingletonAsset<SaveSystemSettings> {
    float saveDelay = 1;  // seconds of game time

    static void Describe(AssetSchema<SaveSystemSettings>& s) {
        s.Field("saveDelay", &SaveSystemSettings::saveDelay).Required().Range(0, 60);
    }
};

}  // namespace lw
