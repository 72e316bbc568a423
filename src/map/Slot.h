#pragma once
// A role of a tile (road, enemy place, building place, spawner, affected ground). A tile object carries
// one or several slots; the tile tells each of them which tile it belongs to when it is created.

#include "engine/core/Component.h"

namespace lw {

class Tile;

class Slot : public Component {
public:
    // The tile on the same object; set by the tile when it wakes.
    Tile* tile = nullptr;

protected:
    Slot() = default;
};

}  // namespace lw
