#pragma once
// Changes the ground's look when a building is placed on the tile (a trodden patch under a camp). The
// building slot's placement event is wired to OnSetBuild by the tile's template.

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "map/Slot.h"

namespace lw {

class IsoTileRenderer;

class SlotGroundSwaper : public Slot {
public:
    // What the ground looks like once occupied.
    struct GroundMesh {
        Color topColor;
        Color sideColor;
        std::string decoration;  // empty: none
    };

    IsoTileRenderer* mesh = nullptr;
    std::optional<GroundMesh> occupiedMesh;

    void OnSetBuild();
};

}  // namespace lw
