#pragma once
// A picture or a panel. With a sprite it draws the sprite (stretched, nine-sliced or partly filled for
// bars and cooldowns); without one it draws a flat rectangle with rounded corners and an optional rim,
// which is how the game's panels look.

#include <string>

#include "engine/ui/Graphic.h"

namespace lw {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    // The sprite by name (an icon or a generated shape); empty: a plain panel.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;  // with Type::Filled
    float fillAmount = 1;                            // 0..1
    bool fillClockwise = true;                       // radial fills
    bool fillFromEnd = false;                        // from the right / top
    float sliceBorder = 0;                           // source pixels, with Type::Sliced
    bool preserveAspect = false;                     // fit the sprite's shape inside the rectangle
    float cornerRadius = 0;                          // panels, interface units
    float rimWidth = 0;                              // panels, interface units
    Color rimColor = Color::Clear();

    void SetSprite(std::string name) { sprite = std::move(name); }
    // The sprite's id with the current backend (kNoSprite without a sprite).
    SpriteId spriteId();
    // The sprite's size in pixels ((0, 0) without a sprite).
    Vector2 nativeSize();
    void SetNativeSize();
    // The look of the game's panels: #27304D at 92%, radius 24, a 2 px #3A4670 rim.
    void SetPanelStyle();

    void Draw(UiDrawContext& ctx) override;

private:
    std::string resolvedName_;
    SpriteId resolvedId_ = kNoSprite;
    uint32_t resolvedGeneration_ = 0;
};

}  // namespace lw
