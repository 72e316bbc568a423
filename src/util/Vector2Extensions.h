#pragma once
// Designer ranges stored as 2D vectors (x = low end, y = high end): a draw from them, and a point between.

#include <cstdint>

#include "engine/math/Vector.h"
#include "util/Random.h"

namespace lw {

struct Vector2Extensions {
    Vector2Extensions() = delete;

    // A float from v.x to v.y, both included.
    static float GetRandom(Vector2 v) { return Random::Range(v.x, v.y); }
    // An integer from v.x to v.y, both included (v.x when v.y < v.x).
    static int GetRandom(Vector2Int v) { return static_cast<int>(Random::RangeWide(v.x, int64_t{v.y} + 1)); }
    // The point `t` of the way from v.x to v.y, t clamped to [0, 1].
    static float Lerp(Vector2 v, float t) { return Mathf::Lerp(v.x, v.y, t); }
};

}  // namespace lw
