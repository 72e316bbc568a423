#pragma once
// A small sign over something in the world: a rounded pill with an icon and/or a short text ("x5",
// "BOSS"), drawn over everything in the world at the projection of its position and a fixed size on
// screen, so it reads the same at every zoom. It can bob gently to draw the eye.

#include <string>

#include "engine/math/Color.h"
#include "engine/render/WorldRenderer.h"

namespace lw {

class WorldBadge : public WorldRenderer {
public:
    WorldBadge() { sortingLayer = kOverlayLayer; }

    std::string text;
    std::string icon;      // before the text
    float fontSize = 36;   // canvas pixels; the icon is as tall
    Vector2 offset{0, 0};  // canvas pixels from the projected position (y down)
    Color color = Color::Rgb(0x141A2E, 0.9f);
    Color rimColor = Color::Rgb(0xF2F4F8);
    Color textColor = Color::Rgb(0xF2F4F8);
    Color iconColor = Color::Rgb(0xF2F4F8);
    float rimWidth = 3;    // canvas pixels
    float bob = 0;         // canvas pixels up and down
    float bobTime = 0.8f;  // seconds per swing
    bool shown = true;

    // The pill in canvas pixels as last drawn (empty when hidden).
    Rect lastRect() const { return last_; }
    void Draw(WorldDrawContext& ctx) override;

private:
    SpriteId iconId_ = kNoSprite;
    std::string iconName_;
    uint32_t iconGeneration_ = 0;
    Rect last_;
};

}  // namespace lw
