#pragma once
// A grid of square cells laid on the ground plane (world X/Z) of its object, each cell holding at most one
// TileData. Cell (i, j) has its centre at local (i * cellSize, 0, j * cellSize), so a world point belongs
// to the cell whose centre is nearest, and a tile placed at a whole-numbered position a little off after
// the map was turned still lands in its own cell.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "map/TileData.h"

namespace lw {

class TileGrid : public Component {
public:
    float cellSize = 1;

    Vector2Int WorldToCell(Vector3 world) const;
    Vector3 CellToWorld(Vector2Int cell) const;

    void SetTile(Vector2Int cell, TileData data);
    // The data of `cell`, or null when the cell is empty.
    const TileData* GetTile(Vector2Int cell) const;
    // The cells of the block that starts at `origin` and is `sizeX` by `sizeY`, x fastest, then y; empty
    // cells as null.
    std::vector<const TileData*> GetTilesBlock(Vector2Int origin, int sizeX, int sizeY) const;
    void ClearAllTiles() { cells_.clear(); }
    int tileCount() const { return static_cast<int>(cells_.size()); }

private:
    struct CellLess {
        bool operator()(Vector2Int a, Vector2Int b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
    };
    std::map<Vector2Int, TileData, CellLess> cells_;
};

}  // namespace lw
