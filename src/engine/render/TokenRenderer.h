#pragma once
// A character or building as a round icon token standing on its tile: a soft shadow on the ground, a
// disc with a rim in the token's colour, and the icon on it. `squash` scales the disc from its foot
// (hits squash it), `emission` lights it up for a hit flash, `elevation` lifts it off the ground (it
// bobs, or drops from above); the transform's scale applies as well. The shadow can be a coloured glow
// instead (the boss's).

#include <string>

#include "engine/math/Color.h"
#include "engine/render/WorldRenderer.h"

namespace lw {

class TokenRenderer : public WorldRenderer {
public:
    std::string icon;
    float radius = 0.32f;  // world units
    float elevation = 0;   // world units above the position
    Vector2 squash{1, 1};
    Color baseColor = Color::Rgb(0x2B3558);
    Color rimColor = Color::Rgb(0xB8C0CC);
    Color iconColor = Color::Rgb(0xF2F4F8);
    Color emission = Color::Black();  // added to the disc and icon
    float rimWidth = 0.035f;          // world units
    float alpha = 1;
    bool shadow = true;
    Color shadowColor{0, 0, 0, 0.35f};  // a bright one is a glow on the ground
    float shadowScale = 1;

    // The disc in canvas pixels as last drawn.
    Rect lastDiscRect() const { return lastDisc_; }
    void Draw(WorldDrawContext& ctx) override;

private:
    SpriteId iconId_ = kNoSprite;
    std::string iconName_;
    uint32_t iconGeneration_ = 0;
    Rect lastDisc_;
};

}  // namespace lw
