#pragma once
// Rules for Satisfies that several assets share.

#include <string>

#include "engine/math/Vector.h"

namespace lw {

// A [least, most] pair: the first number must not be above the second.
inline std::string OrderedPairProblem(const Vector2Int& v) {
    if (v.x <= v.y) return {};
    return "the least (" + std::to_string(v.x) + ") is above the most (" + std::to_string(v.y) + ")";
}
inline std::string OrderedPairProblem(const Vector2& v) {
    if (v.x <= v.y) return {};
    return "the least (" + std::to_string(v.x) + ") is above the most (" + std::to_string(v.y) + ")";
}

}  // namespace lw
