/*
 * Maps linear progress to eased progress by closed formulas, without keeping state.
 */
#include "util/EasingsHelper.h"

#include <cmath>

#include "engine/math/Vector.h"

namespace lw {

namespace {

float OutBounce(float x) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) {
        // Each later arc is the same parabola, shifted so that neighbours meet at 1: at x = 2 / d1
        // this one gives 0.25 + 0.75.
        x -= 1.5f / d1;
        return n1 * x * x + 0.75f;
    }
    if (x < 2.5f / d1) {
        x -= 2.25f / d1;
        return n1 * x * x + 0.9375f;
    }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
}

float OutElastic(float x) {
    constexpr float c4 = 2 * Mathf::PI / 3;
    // At x = 0 the sine is -1, giving 0; at x = 1 the result is about 1.0005.
    return std::pow(2.0f, -10 * x) * std::sin((x * 10 - 0.75f) * c4) + 1;
}

}  // namespace

float EasingsHelper::EaseValue(float x, EaseType ease) {
    switch (ease) {
        case EaseType::easeNone:
            return x;
        case EaseType::easeInOutSine:
            return -(std::cos(Mathf::PI * x) - 1) / 2;
        case EaseType::easeOutBounce:
            return OutBounce(x);
        case EaseType::easeOutElastic:
            return OutElastic(x);
    }
    return x;
}

}  // namespace lw
