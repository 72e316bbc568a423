#pragma once
// What one frame draws, as a flat list of 2D primitives in reference-canvas pixels (1080 x 1920, origin at
// the top-left, Y down). The engine fills it every frame: the isometric world first, already projected by
// the camera and sorted back to front, then the interface in tree order. A backend only rasterizes it,
// scaling the canvas into its window; the headless backend ignores it. Keeping the projection and the
// layout in the engine means hit tests and tests see exactly what the player sees.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace lw {

// Sprites are named pictures (an icon of the icon set, or a generated shape such as "ui/rounded-24"),
// resolved by the backend to atlas regions once and then referred to by id.
using SpriteId = int32_t;
inline constexpr SpriteId kNoSprite = -1;

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct DrawVertex {
    Vector2 position;
    Color color;
    Vector2 uv;  // used only with a sprite
};

struct DrawCommand {
    enum class Kind : uint8_t {
        Triangles,     // `vertices` in groups of three, optionally textured by `sprite`
        RoundedRect,   // `rect`, `radius`, `color`; a `borderWidth` > 0 adds a rim in `borderColor`
        Ellipse,       // centre and radii from `rect`, `color`
        Sprite,        // `sprite` into `rect`, tinted by `color`; `fill`/`fillAmount`; nine-slice by `slice`
        Text,          // `text` (already plain: rich-text tags resolved into `runs`), laid out in `rect`
        PushClip,      // intersect the clip with `rect`
        PopClip,
        Backdrop,      // blur what was drawn so far by `radius` and dim it by `color` (alpha = dim)
    };
    Kind kind = Kind::RoundedRect;
    Rect rect;  // top-left origin, Y down, canvas pixels
    Color color = Color::White();
    Color borderColor = Color::Clear();
    float radius = 0;
    float borderWidth = 0;
    float rotation = 0;  // degrees, about the rect centre (sprites)
    SpriteId sprite = kNoSprite;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    float slice = 0;  // nine-slice border in source pixels; 0 = stretch
    // Text
    struct Run {
        std::string text;     // UTF-8
        Color color;
        SpriteId inlineSprite = kNoSprite;  // a run that is an inline icon has no text
    };
    std::vector<Run> runs;
    float fontSize = 40;
    bool bold = false;
    bool wrap = true;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
    std::vector<DrawVertex> vertices;
};

class RenderList {
public:
    void Clear() { commands_.clear(); }
    DrawCommand& Add(DrawCommand::Kind kind) {
        commands_.emplace_back();
        commands_.back().kind = kind;
        return commands_.back();
    }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    Color background = Color::Rgb(0x141A2E);
    Color backgroundBottom = Color::Rgb(0x1F2A48);

private:
    std::vector<DrawCommand> commands_;
};

// Sprite names to ids, and text measuring, as the backend knows them. The headless backend answers with
// stable ids and a fixed-width estimate so that layouts behave the same without a window.
class RenderBackendInfo {
public:
    virtual ~RenderBackendInfo() = default;
    virtual SpriteId SpriteByName(const std::string& name) = 0;
    virtual Vector2 SpriteSize(SpriteId id) = 0;
    // Width and height of one line of text (no wrapping) at `fontSize` canvas pixels.
    virtual Vector2 MeasureText(const std::string& utf8, float fontSize, bool bold) = 0;
};

}  // namespace lw
