#pragma once
// A building on its tile: a low block with its picture lying on the top face, drawn with the ground. It
// reads as a structure standing on the tile, low and square where characters are tall round tokens, and
// since the ground is drawn before everything standing on it, no building ever covers a character or a
// fight.
//
// The transform's position is the foot of the block (the tile's top). Its own sort point is nudged
// towards the camera so it draws after the tile it stands on and before the tiles in front of it.

#include <string>

#include "engine/math/Color.h"
#include "engine/render/WorldRenderer.h"

namespace lw {

class StructureRenderer : public WorldRenderer {
public:
    StructureRenderer() {
        sortingLayer = kGroundLayer;
        sortingOffset = 0.05f;
    }

    std::string icon;
    float size = 0.7f;       // edge of the footprint, world units
    float height = 0.14f;    // of the block
    float iconScale = 0.8f;  // of the top face the picture covers
    Color topColor = Color::Rgb(0x27304D);
    Color sideColor = Color::Rgb(0x3A4670);
    Color iconColor = Color::Rgb(0xF2F4F8);
    float alpha = 1;

    // The top face's corners in canvas pixels as last drawn (far-left, far-right, near-right, near-left
    // are not distinguished: the four in drawing order).
    Rect lastTopRect() const { return lastTop_; }
    void Draw(WorldDrawContext& ctx) override;

private:
    SpriteId iconId_ = kNoSprite;
    std::string iconName_;
    uint32_t iconGeneration_ = 0;
    Rect lastTop_;
};

}  // namespace lw
