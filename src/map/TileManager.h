#pragma once
// Indexes the map's tiles by grid cell, so that the tiles around a tile can be found by radius. At
// creation it takes the tile grid among its children and files every tile that is a direct child of the
// grid's object under the cell of its position; the map must therefore be generated under that object,
// and before this component wakes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "map/TileGrid.h"

namespace lw {

class TileManager : public Component {
public:
    static inline Ref<TileGrid> tilemap;

    void Awake() override;
};

}  // namespace lw
