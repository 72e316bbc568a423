#pragma once
// The experience curve: what a run is worth (xpPerRun.x for reaching loop 1, xpPerRun.y for the last
// loop, in a straight line between), divided by the player level at the time, so every level takes
// proportionally longer; and how the end screen shows it.

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Vector.h"

namespace lw {

struct PlayerLevelSettings : SingletonAsset<PlayerLevelSettings> {
    Vector2 xpPerRun{0.5f, 2.5f};
    float delay = 1;                   // seconds before the end screen's level display shows
    float levelSliderAnimTime = 0.6f;  // one fill of the bar

    static void Describe(AssetSchema<PlayerLevelSettings>& s) {
        s.Field("xpPerRun", &PlayerLevelSettings::xpPerRun).Min(0).Required();
        s.Field("delay", &PlayerLevelSettings::delay).Range(0, 10);
        s.Field("levelSliderAnimTime", &PlayerLevelSettings::levelSliderAnimTime).Range(0.01, 10);
    }
};

}  // namespace lw
