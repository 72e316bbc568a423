#pragma once
// The idle shake of a closed chest that waits for a tap: still for `idleInterval` seconds, then a short
// shake of its rotation, again and again until stopped.

#include "combat/ShakeInfo.h"
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace lw {

class Transform;

class ChestAnimation : public Component {
public:
    bool playOnEnable = false;
    Transform* chestGfx = nullptr;
    ShakeInfo idleShake{0.5f, 25, 8};
    float idleInterval = 2;

    void Animate();
    void StopAnimation();
    bool animating() const { return sequence_.IsActive(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence sequence_;
};

}  // namespace lw
