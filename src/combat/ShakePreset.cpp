/*
 * Forwards the preset's values to whichever camera shake is registered at the call.
 */
#include "combat/ShakePreset.h"

#include "combat/CameraShake.h"

namespace lw {

void ShakePreset::Shake() const {
    if (CameraShake* shake = cameraShake.get()) shake->Shake(preset);
}

}  // namespace lw
