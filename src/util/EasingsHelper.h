#pragma once
// Easing curves for values animated by hand (counters, fills): x runs from 0 to 1 and the curve gives the
// eased progress. Bounce and elastic overshoot as their usual forms do; elastic is evaluated as is at 0 and
// 1, without snapping to the ends.

#include "util/EaseType.h"

namespace lw {

struct EasingsHelper {
    EasingsHelper() = delete;

    static float EaseValue(float x, EaseType ease);
};

}  // namespace lw
