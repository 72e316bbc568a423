#pragma once
// Tuning shared by every level's controller.

#include <string>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct LevelControllerGlobalSettings : SingletonAsset<LevelControllerGlobalSettings> {
    float delayWin = 1.5f;   // seconds between a won level entering PostLevel and GameC.LevelEnd(true)
    float delayLose = 1.5f;  // the same for a lost level
    std::string playerTag = "Player";
    int playerMask = 0;

    static void Describe(AssetSchema<LevelControllerGlobalSettings>& s) {
        s.Field("delayWin", &LevelControllerGlobalSettings::delayWin).Required().Range(0, 30);
        s.Field("delayLose", &LevelControllerGlobalSettings::delayLose).Required().Range(0, 30);
        s.Field("playerTag", &LevelControllerGlobalSettings::playerTag);
        s.Field("playerMask", &LevelControllerGlobalSettings::playerMask);
    }
};

}  // namespace lw
