#pragma once
// Positions on the map are compared as the engine's editor-era vectors were: equal when they are closer
// than about 1e-5, so that a tile placed while its parent was turned, and read back after, is still
// found at the cell it was put on.

#include "engine/math/Vector.h"

namespace lw {

inline bool SamePosition(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}

}  // namespace lw
