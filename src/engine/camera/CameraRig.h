#pragma once
// The brain on the camera object: every frame it finds the live virtual camera (enabled, highest
// priority; the most recently enabled wins a tie), blends to it over `defaultBlend` seconds when it
// changes, adds its noise, and writes the result into the Camera on the same object.
//
// Most frames nothing the view depends on moves (the walk view stands still, the fight view's target
// waits for its turn): the rig then keeps the pose it computed last and leaves the camera alone unless
// something else changed it. Every input is compared bit for bit, so the camera ends up exactly where
// computing the pose again would have put it.

#include <cstdint>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/PoseWatch.h"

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

    // Frames in which the pose was worked out anew (the others reused it): for tests and profiling.
    uint64_t posesComputed() const { return posesComputed_; }

private:
    // Whether the live camera's pose inputs are exactly those of the pose computed last; remembers them.
    bool InputsChanged(const VirtualCamera& live, bool hasNoise, Vector3 offset);
    // Writes the pose into the camera unless the camera still holds exactly that pose from the last write.
    void Apply(Camera& cam, const CameraState& s);

    mutable CachedComponent<Camera> camera_;
    Ref<VirtualCamera> active_;
    CameraState blendFrom_;
    CameraState last_;
    bool hasLast_ = false;
    float blendTime_ = 0;
    float blendDuration_ = 0;

    // What the last computed pose was made of...
    bool inputsKnown_ = false;
    bool lastWasBlend_ = false;
    bool lastHadNoise_ = false;
    bool lastLookWasFollow_ = false;
    Vector3 lastOffset_;
    Vector3 lastFollowOffset_;
    float lastSize_ = 0;
    PoseWatch viewPose_, followPose_, lookPose_;
    // ...and what was last written into the camera.
    Ref<Camera> written_;
    CameraState writtenState_;
    PoseWatch cameraPose_;
    uint64_t posesComputed_ = 0;
};

}  // namespace lw
