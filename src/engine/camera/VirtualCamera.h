#pragma once
// A camera pose the rig can switch to: where to be (follow a target at an offset, or stay where its own
// transform is), where to look (at a target, or along its own rotation), and how much to show. The enabled
// virtual camera with the highest priority is the live one; a CameraNoise on the same object shakes it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace lw {

class CameraNoise;

// What a virtual camera asks the real camera to be this frame.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    float orthographicSize = 5;
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

class VirtualCamera : public Component {
public:
    VirtualCamera();

    int priority = 10;
    Ref<Transform> follow;  // none: stay at the object's own position
    Ref<Transform> lookAt;  // none: keep the object's own rotation
    Vector3 followOffset;   // from the follow target, world axes; default: back along the iso axis
    float orthographicSize = 5;

    // The noise channel on the same object, or null.
    CameraNoise* noise() const;
    // The pose without noise.
    CameraState ComputeState() const;
    // Enabled-order stamp; the later of two equal priorities wins.
    uint64_t activationStamp() const { return stamp_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t stamp_ = 0;
    mutable CachedComponent<CameraNoise> noise_;  // asked every frame by the rig
};

}  // namespace lw
