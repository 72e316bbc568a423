#pragma once
// Decoration: turns its object without end, by `direction` * 360 degrees (per axis) every `duration`
// seconds, as a looping sequence of two relative half turns. The turning stops where it is when the
// component is disabled and starts afresh from there when it is enabled again.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

namespace lw {

class Rotator : public Component {
public:
    Vector3 direction{0, 0, 1};  // axis weights
    float duration = 1;          // seconds per full turn

    void OnEnable() override;
    void OnDisable() override;

private:
    Sequence _seq;
};

}  // namespace lw
