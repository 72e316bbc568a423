#pragma once
// A half-line from an origin along a unit direction (camera rays, collider tests).

#include "engine/math/Vector.h"

namespace lw {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace lw
