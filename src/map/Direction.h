#pragma once
// The four ways along the grid. Up is +y, right +x, down -y, left -x, in map cells.

#include <span>

#include "engine/asset/AssetValue.h"

namespace lw {

enum class Direction { up = 0, right = 1, down = 2, left = 3 };

inline constexpr AssetEnumName<Direction> kDirectionNames[] = {
    {Direction::up, "up"}, {Direction::right, "right"}, {Direction::down, "down"}, {Direction::left, "left"}};
constexpr std::span<const AssetEnumName<Direction>> AssetEnumNames(Direction) {
    return kDirectionNames;
}

}  // namespace lw
