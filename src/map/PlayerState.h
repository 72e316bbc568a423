#pragma once

namespace lw {

// What the hero is doing: walking the road, or fighting on a tile.
enum class PlayerState { Moving = 0, Combat = 1 };

}  // namespace lw
