/*
 * Does its turn arithmetic on the enum values, which run clockwise from up = 0, so reordering them
 * would break it.
 */
#include "map/DirectionUtil.h"

namespace lw {

bool DirectionUtil::IsOpposite(Direction a, Direction b) {
    // Two steps clockwise is the opposite: left gives (3 + 2) % 4 = 1, right.
    return (static_cast<int>(a) + 2) % 4 == static_cast<int>(b);
}

int DirectionUtil::IsTurn(Direction a, Direction b) {
    // Adding 4 keeps the remainder from going negative: left to up is (0 - 3 + 4) % 4 = 1,
    // clockwise.
    int d = (static_cast<int>(b) - static_cast<int>(a) + 4) % 4;
    if (d == 1) return 1;
    if (d == 3) return -1;
    return 0;
}

Vector2Int DirectionUtil::Step(Direction d) {
    switch (d) {
        case Direction::up:
            return {0, 1};
        case Direction::right:
            return {1, 0};
        case Direction::down:
            return {0, -1};
        case Direction::left:
            return {-1, 0};
    }
    return {};
}

float DirectionUtil::Angle(Direction d) {
    switch (d) {
        case Direction::up:
            return 0;
        case Direction::right:
            return 90;
        case Direction::down:
            return 180;
        case Direction::left:
            return -90;
    }
    return 0;
}

}  // namespace lw
