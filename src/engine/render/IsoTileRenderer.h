#pragma once
// A map tile drawn as a raised block: a light top face and darker sides. The transform's position is the
// middle of the top face, where things on the tile stand. `lift` moves the whole block up or down
// (tiles rise into place, buildings drop onto theirs) and `alpha` fades it; both are meant for tweens.

#include <string>

#include "engine/math/Color.h"
#include "engine/render/WorldRenderer.h"

namespace lw {

class IsoTileRenderer : public WorldRenderer {
public:
    IsoTileRenderer() { sortingLayer = kGroundLayer; }

    Vector2Int gridPosition;  // where the map put it (for tools; drawing uses the transform)
    float size = 1;           // edge of the footprint, world units
    float height = 0.3f;      // thickness of the block
    float lift = 0;           // world units up (negative: down)
    float alpha = 1;
    Color topColor = Color::Rgb(0x7CB342);
    Color sideColor = Color::Rgb(0x5D4037);
    // Varies the top shade a little so a field of equal tiles does not look flat; 0 = none.
    int variant = 0;
    // A sprite standing on the tile (a tree, a rock), drawn `decorationScale` tiles tall.
    std::string decoration;
    float decorationScale = 0.7f;

    Vector3 topCentre() const;
    Color shadedTop() const;
    void Draw(WorldDrawContext& ctx) override;
    // The sides that face the camera but lie wholly under tiles drawn after this one: the tiles beside it
    // towards the camera and the one between them all stand, opaque and of the same size, with their
    // tops at this top's height (as a map's tiles do once they have risen into place). DrawBlock's mask.
    unsigned CoveredSides(const WorldDrawContext& ctx) const;

private:
    SpriteId decorationId_ = kNoSprite;
    std::string decorationName_;
    uint32_t decorationGeneration_ = 0;
};

}  // namespace lw
