/*
 * Converts between world points and cells through the object's transform, and keeps the tile data
 * in a sparse map in which an absent key means an empty cell.
 */
#include "map/TileGrid.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace lw {

Vector2Int TileGrid::WorldToCell(Vector3 world) const {
    Vector3 local = transform().InverseTransformPoint(world);
    // Rounds to the nearest centre: with cellSize 1, local x 1.98 gives cell 2, where truncation
    // would give 1. The local height is ignored.
    return {static_cast<int>(std::lround(local.x / cellSize)),
            static_cast<int>(std::lround(local.z / cellSize))};
}

Vector3 TileGrid::CellToWorld(Vector2Int cell) const {
    return transform().TransformPoint({cell.x * cellSize, 0, cell.y * cellSize});
}

void TileGrid::SetTile(Vector2Int cell, TileData data) {
    // Data already stored for the cell is replaced.
    cells_[cell] = std::move(data);
}

const TileData* TileGrid::GetTile(Vector2Int cell) const {
    auto it = cells_.find(cell);
    // The pointer leads into the map and holds until the cells are cleared; filling other cells
    // does not move it.
    return it == cells_.end() ? nullptr : &it->second;
}

std::vector<const TileData*> TileGrid::GetTilesBlock(Vector2Int origin, int sizeX, int sizeY) const {
    std::vector<const TileData*> block;
    if (sizeX <= 0 || sizeY <= 0) return block;
    block.reserve(static_cast<size_t>(sizeX * sizeY));
    // A 2 by 2 block from (3, 5) gives (3, 5), (4, 5), (3, 6), (4, 6), so an entry's index is y *
    // sizeX + x.
    for (int y = 0; y < sizeY; ++y)
        for (int x = 0; x < sizeX; ++x) block.push_back(GetTile(origin + Vector2Int{x, y}));
    return block;
}

}  // namespace lw
