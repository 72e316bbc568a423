/*
 * Works out the pose a virtual camera asks for and keeps it registered while enabled, so that the
 * rig can choose among the registered ones. ComputeState changes nothing; noise and blending are
 * applied by the rig afterwards.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace lw {

namespace {
uint64_t g_stamp = 0;  // only orders enables; its absolute value means nothing
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    return {Vector3::LerpUnclamped(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            Mathf::LerpUnclamped(a.orthographicSize, b.orthographicSize, t)};
}

VirtualCamera::VirtualCamera() : followOffset(Camera::IsoForward() * -50.0f) {}

CameraNoise* VirtualCamera::noise() const {
    return noise_.Get(gameObject());
}

CameraState VirtualCamera::ComputeState() const {
    CameraState s;
    s.position = follow ? follow->position() + followOffset : transform().position();
    s.rotation = transform().rotation();
    if (lookAt) {
        // Aimed from the followed position, so s.position must be settled first. A target at that
        // very point gives no direction, and the own rotation stays.
        Vector3 d = lookAt->position() - s.position;
        if (d.Length() > Mathf::Epsilon) {
            d = d.Normalized();
            float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
            // Positive pitch looks down: d.y = -0.5 gives 30 degrees. The clamp keeps rounding
            // from pushing asin out of its domain.
            float pitch = -std::asin(Mathf::Clamp(d.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
            s.rotation = Quaternion::Euler(pitch, yaw, 0);
        }
    }
    s.orthographicSize = orthographicSize;
    return s;
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a newer stamp, so this camera then wins ties.
    stamp_ = ++g_stamp;
    ComponentRegistry<VirtualCamera>::Add(this);
}

void VirtualCamera::OnDisable() {
    ComponentRegistry<VirtualCamera>::Remove(this);
}

}  // namespace lw
