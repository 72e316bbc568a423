#pragma once
// A named camera shake (a hit, a building landing). Shake() plays it on the registered CameraShake, if
// the scene has one.

#include "combat/ShakePresetInfo.h"
#include "engine/asset/Asset.h"
#include "engine/core/Object.h"

namespace lw {

class CameraShake;

struct ShakePreset : Asset {
    ShakePresetInfo preset;

    // The scene's camera shake, registered when it first runs.
    static inline Ref<CameraShake> cameraShake;

    void Shake() const;

    static void Describe(AssetSchema<ShakePreset>& s) { s.Field("preset", &ShakePreset::preset).Required(); }
};

}  // namespace lw
