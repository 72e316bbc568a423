#pragma once
// How a hit shakes a character's graphics: for how long, how hard, and how many moves per second.

#include "engine/asset/AssetSchema.h"

namespace lw {

struct ShakeInfo {
    float duration = 0;  // seconds
    float strength = 0;
    int vibrato = 0;

    ShakeInfo() = default;
    ShakeInfo(float duration_, float strength_, int vibrato_)
        : duration(duration_), strength(strength_), vibrato(vibrato_) {}

    static void Describe(AssetSchema<ShakeInfo>& s) {
        s.Field("duration", &ShakeInfo::duration).Min(0).Required();
        s.Field("strength", &ShakeInfo::strength).Min(0).Required();
        s.Field("vibrato", &ShakeInfo::vibrato).Min(0).Required();
    }
};

}  // namespace lw
