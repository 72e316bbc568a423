#pragma once
// The brain on the camera object: every frame it finds the live virtual camera (enabled, highest
// priority; the most recently enabled wins a tie), blends to it over `defaultBlend` seconds when it
// changes, adds its noise, and writes the result into the Camera on the same object.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace lw {

class Camera;

class CameraRig : public Component {
public:
    float defaultBlend = 0.5f;     // seconds, eased in and out; 0 cuts
    bool ignoreTimeScale = false;  // blend and noise in real time instead of game time

    // The live virtual camera, or null when none is enabled.
    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blendTime_ < blendDuration_; }
    Camera* outputCamera() const;

    // Runs the rig for a frame of `dt` seconds (LateUpdate calls it).
    void ManualUpdate(float dt);
    void LateUpdate() override;

private:
    mutable CachedComponent<Camera> camera_;
    Ref<VirtualCamera> active_;
    CameraState blendFrom_;
    CameraState last_;
    bool hasLast_ = false;
    float blendTime_ = 0;
    float blendDuration_ = 0;
};

}  // namespace lw
