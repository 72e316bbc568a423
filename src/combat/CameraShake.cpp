/*
 * Raises the noise amplitude of the live camera and leaves its return to 0 to a routine. The
 * camera is looked up once per shake, so a running shake stays with the camera it began on.
 */
#include "combat/CameraShake.h"

#include "combat/ShakePreset.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace lw {

void CameraShake::Start() {
    if (!brain) brain = GetComponent<CameraRig>();
    ShakePreset::cameraShake = this;
}

void CameraShake::Shake(ShakePresetInfo preset) {
    if (RenderSystem::Unseen()) return;  // a shake is for the eye only
    CameraRig* rig = brain.get();
    VirtualCamera* vcam = rig ? rig->activeVirtualCamera() : nullptr;
    CameraNoise* noise = vcam ? vcam->noise() : nullptr;
    if (!noise) {
        Log::Error("No perlin noise on virtual camera");
        return;
    }
    noise->amplitudeGain = preset.intensity;
    Engine::Get().routines().Start(ShakeHelp(noise, preset), this, "_ShakeHelp");
}

Routine CameraShake::ShakeHelp(Ref<CameraNoise> noise, ShakePresetInfo preset) {
    if (!preset.fade) {
        co_await WaitSeconds{preset.time};
    } else {
        float countdown = preset.time;
        while (countdown > 0) {
            countdown -= Time::deltaTime();
            // With a time of 2 seconds and 0.5 left, k is 0.25. The last step can take the
            // countdown below 0, which the clamp turns into 0.
            float k = preset.time > 0 ? Mathf::Clamp01(countdown / preset.time) : 0;
            // The camera's noise may be destroyed between frames, so the reference is checked anew
            // after each wait.
            if (CameraNoise* n = noise.get()) n->amplitudeGain = preset.intensity * k;
            co_await NextFrame{};
        }
    }
    if (CameraNoise* n = noise.get()) n->amplitudeGain = 0;
}

}  // namespace lw
