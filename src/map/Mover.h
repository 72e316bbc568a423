#pragma once
// Decoration that sways back and forth for ever (a flag, an ember): by direction * value and back, one
// round trip per `duration`, added on top of whatever else moves the object.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace lw {

class Mover : public Component {
public:
    Vector3 direction{0, 1, 0};
    float value = 0.1f;  // distance, world units
    float duration = 1;  // seconds for one round trip
    bool delay = false;  // start half a round trip late

    void OnEnable() override;
    void OnDisable() override;

private:
    void Play();

    Tween _seq;
};

}  // namespace lw
