#include "engine/camera/CameraRig.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraNoise.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace lw {

namespace {
VirtualCamera* PickLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : ComponentRegistry<VirtualCamera>::items()) {
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationStamp() > best->activationStamp()))
            best = v;
    }
    return best;
}

float EaseInOut(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

Camera* CameraRig::outputCamera() const {
    return camera_.Get(gameObject());
}

void CameraRig::LateUpdate() {
    ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraRig::ManualUpdate(float dt) {
    Camera* cam = outputCamera();
    VirtualCamera* live = PickLive();
    if (!live) {
        active_.Reset();
        return;
    }
    if (live != active_.get()) {
        // A first camera, or a cut, snaps; a switch blends from where the view is now.
        bool blend = hasLast_ && active_ && defaultBlend > 0;
        blendFrom_ = last_;
        blendTime_ = 0;
        blendDuration_ = blend ? defaultBlend : 0;
        active_ = live;
    } else if (blendTime_ < blendDuration_) {
        blendTime_ += dt;
    }

    CameraState target = live->ComputeState();
    if (CameraNoise* n = live->noise()) {
        n->Advance(dt);
        Vector3 o = n->Offset();
        target.position += target.rotation * Vector3{o.x, o.y, 0};
        target.rotation = target.rotation * Quaternion::Euler(0, 0, o.z);
    }
    CameraState s = blendTime_ < blendDuration_
                        ? CameraState::Lerp(blendFrom_, target, EaseInOut(blendTime_ / blendDuration_))
                        : target;
    last_ = s;
    hasLast_ = true;
    if (cam) {
        cam->transform().SetPosition(s.position);
        cam->transform().SetRotation(s.rotation);
        cam->orthographicSize = s.orthographicSize;
    }
}

}  // namespace lw
