#pragma once
// The length of a level in loops and the pauses of the input sequence.

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct PlayerLoopSettings : SingletonAsset<PlayerLoopSettings> {
    // Loops of a level; the input sequence runs at the start of loops 1 to totalLoopCount - 1.
    int totalLoopCount = 10;
    float loopMoveDelay = 0.5f;  // seconds after the building choice before the hero walks on
    float delayPlayerUI = 0.5f;  // seconds before the input sequence asks anything

    static void Describe(AssetSchema<PlayerLoopSettings>& s) {
        s.Field("totalLoopCount", &PlayerLoopSettings::totalLoopCount).Min(1).Required();
        s.Field("loopMoveDelay", &PlayerLoopSettings::loopMoveDelay).Min(0);
        s.Field("delayPlayerUI", &PlayerLoopSettings::delayPlayerUI).Min(0).Required();
    }
};

}  // namespace lw
