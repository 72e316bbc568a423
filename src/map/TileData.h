#pragma once
// What one cell of the tile grid holds: the tile object standing in it.

#include "engine/core/Object.h"
#include "map/Tile.h"

namespace lw {

struct TileData {
    Ref<Tile> tile;
};

}  // namespace lw
