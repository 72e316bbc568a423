#pragma once
// How a camera shake feels: how hard, how long, and whether it dies down or stops at once.

#include "engine/asset/AssetSchema.h"

namespace lw {

struct ShakePresetInfo {
    float intensity = 1;
    float time = 0.2f;  // seconds
    bool fade = true;

    static void Describe(AssetSchema<ShakePresetInfo>& s) {
        s.Field("intensity", &ShakePresetInfo::intensity).Min(0);
        s.Field("time", &ShakePresetInfo::time).Min(0);
        s.Field("fade", &ShakePresetInfo::fade);
    }
};

}  // namespace lw
