#pragma once
// The designer's values of the loading cover in the main scene: whether it is used, whether the game
// starts covered, and how long uncovering takes.

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct LoadingScreenSettings : SingletonAsset<LoadingScreenSettings> {
    bool animateBgColor = true;
    bool fadeOnGameStart = true;
    float fadeInTime = 0.4f;  // seconds of uncovering

    static void Describe(AssetSchema<LoadingScreenSettings>& s) {
        s.Field("animateBgColor", &LoadingScreenSettings::animateBgColor);
        s.Field("fadeOnGameStart", &LoadingScreenSettings::fadeOnGameStart);
        s.Field("fadeInTime", &LoadingScreenSettings::fadeInTime).Required().Range(0, 5);
    }
};

}  // namespace lw
