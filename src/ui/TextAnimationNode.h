#pragma once
// One keyframe of a TextAnimator: the values to reach in `time` seconds, then hold for `pause`.

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

namespace lw {

struct TextAnimationNode {
    float time = 0;
    float size = 40;
    Vector2 postion;
    float rotation = 0;  // degrees about the view axis
    Color color = Color::White();
    float pause = 0;
    Ease ease = Ease::Linear;
    // Mirrors of the animator's switches, for the designer's view only.
    bool animateSize = false;
    bool animatePosition = false;
    bool animateRotation = false;
    bool animateColor = false;
};

}  // namespace lw
