#pragma once
// Questions about pairs of directions, asked while walking the road.

#include "engine/math/Vector.h"
#include "map/Direction.h"

namespace lw {

struct DirectionUtil {
    DirectionUtil() = delete;

    // True for (up, down), (right, left) and the same pairs the other way round.
    static bool IsOpposite(Direction a, Direction b);
    // 1 when b is a turned clockwise (up to right, ...), -1 when counter-clockwise, 0 when b equals a or
    // is its opposite.
    static int IsTurn(Direction a, Direction b);
    // One cell in direction d: up (0, 1), right (1, 0), down (0, -1), left (-1, 0).
    static Vector2Int Step(Direction d);
    // The turn of a road tile heading d about the vertical axis: up 0, right 90, down 180, left -90.
    static float Angle(Direction d);
};

}  // namespace lw
