#include "engine/camera/CameraRig.h"

#include <cstring>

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

// Bit for bit, so that -0 and 0 (which can end up apart in a pose) count as different.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
static_assert(sizeof(CameraState) == 8 * sizeof(float), "compared as raw bytes: no padding");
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
        inputsKnown_ = false;
        return;
    }
    bool switched = false;
    if (live != active_.get()) {
        // A first camera, or a cut, snaps; a switch blends from where the view is now.
        bool blend = hasLast_ && active_ && defaultBlend > 0;
        blendFrom_ = last_;
        blendTime_ = 0;
        blendDuration_ = blend ? defaultBlend : 0;
        active_ = live;
        switched = true;
    } else if (blendTime_ < blendDuration_) {
        blendTime_ += dt;
    }

    CameraNoise* n = live->noise();
    Vector3 o;
    if (n) {
        n->Advance(dt);
        o = n->Offset();
    }
    const bool blending = blendTime_ < blendDuration_;
    // The watches are brought up to date every frame, whatever else forces the pose to be worked out.
    const bool changed = InputsChanged(*live, n != nullptr, o);
    if (changed || switched || blending || lastWasBlend_) {
        CameraState target = live->ComputeState();
        if (n) {
            target.position += target.rotation * Vector3{o.x, o.y, 0};
            target.rotation = target.rotation * Quaternion::Euler(0, 0, o.z);
        }
        last_ =
            blending ? CameraState::Lerp(blendFrom_, target, EaseInOut(blendTime_ / blendDuration_)) : target;
        lastWasBlend_ = blending;
        ++posesComputed_;
    }
    hasLast_ = true;
    if (cam) Apply(*cam, last_);
}

bool CameraRig::InputsChanged(const VirtualCamera& live, bool hasNoise, Vector3 offset) {
    bool changed = !inputsKnown_;
    inputsKnown_ = true;
    changed |= viewPose_.Changed(&live.transform());
    Transform* follow = live.follow.get();
    Transform* look = live.lookAt.get();
    changed |= followPose_.Changed(follow);
    // Looking at what it follows (a fight view on the hero): one watch says it for both, and the other
    // starts afresh when the two part.
    const bool lookIsFollow = look == follow;
    if (lookIsFollow) {
        changed |= !lastLookWasFollow_;
        lookPose_.Reset();
    } else {
        changed |= lookPose_.Changed(look);
    }
    lastLookWasFollow_ = lookIsFollow;
    if (hasNoise != lastHadNoise_ || !SameBits(offset, lastOffset_) ||
        !SameBits(live.followOffset, lastFollowOffset_) || !SameBits(live.orthographicSize, lastSize_)) {
        changed = true;
        lastHadNoise_ = hasNoise;
        lastOffset_ = offset;
        lastFollowOffset_ = live.followOffset;
        lastSize_ = live.orthographicSize;
    }
    return changed;
}

void CameraRig::Apply(Camera& cam, const CameraState& s) {
    Transform& t = cam.transform();
    // Moved or resized by someone else since the last write, or a new pose: write. An interface transform
    // re-anchors itself on every write, so it is always written.
    const bool moved = cameraPose_.Changed(&t);
    if (!moved && written_.get() == &cam && SameBits(s, writtenState_) &&
        SameBits(cam.orthographicSize, s.orthographicSize) && !t.isRect())
        return;
    t.SetPosition(s.position);
    t.SetRotation(s.rotation);
    cam.orthographicSize = s.orthographicSize;
    written_ = &cam;
    writtenState_ = s;
    cameraPose_.Changed(&t);
}

}  // namespace lw
