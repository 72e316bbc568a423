#pragma once
// Fog over a hidden tile: a pale, translucent block with a few soft puffs on top. Revealing a tile sinks
// the fog (`sink` grows to the fog's height) while it thins out (`density` goes to 0); both for tweens.

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/WorldRenderer.h"

namespace lw {

class FogRenderer : public WorldRenderer {
public:
    float size = 1.02f;  // a hair wider than a tile, so fogged neighbours join up
    float height = 0.45f;
    float sink = 0;
    float density = 1;
    Color color{0.78f, 0.82f, 0.92f, 0.9f};
    int puffs = 3;
    uint32_t seed = 7;

    void Draw(WorldDrawContext& ctx) override;
};

}  // namespace lw
