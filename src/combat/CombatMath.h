#pragma once
// Fight numbers are worked out in floats and become whole numbers by truncation toward zero. A product
// beyond the int range (a designer's runaway multiplier) saturates instead of being undefined.

#include <cmath>
#include <limits>

namespace lw {

struct CombatMath {
    CombatMath() = delete;

    static int Trunc(float value) {
        if (std::isnan(value)) return 0;
        constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
        if (value >= kMax) return std::numeric_limits<int>::max();
        if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
};

}  // namespace lw
