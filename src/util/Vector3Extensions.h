/*
 * Each helper takes its vector by value and returns a new one: WithY({1, 2, 3}, 5) gives {1, 5,
 * 3}, and the caller's vector stays unchanged.
 */
#pragma once
// Small adjustments of 3D vectors.

#include <cmath>

#include "engine/math/Vector.h"

namespace lw {

struct Vector3Extensions {
    Vector3Extensions() = delete;

    static Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
    static constexpr Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Vector3 WithZ(Vector3 v, float z) { return {v.x, v.y, z}; }
};

}  // namespace lw
