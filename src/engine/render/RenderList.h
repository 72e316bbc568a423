#pragma once
// What one frame draws, as a flat list of 2D primitives in reference-canvas pixels (1080 x 1920, origin at
// the top-left, Y down). The engine fills it every frame: the isometric world first, already projected by
// the camera and sorted back to front, then the interface in tree order. A backend only rasterizes it,
// scaling the canvas into its window (Screen::canvasViewport()); the headless backend ignores it. Keeping
// the projection and the layout in the engine means hit tests and tests see exactly what the player sees.
//
// The list is rebuilt every frame without allocating once it has grown to its working size: commands,
// text runs and vertices live in three pools that keep their storage across Clear(). A command refers to
// its runs and vertices by range; read them with runs(cmd) and vertices(cmd).

#include <cstdint>
#include <span>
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
    Vector2 position;  // canvas pixels, top-left origin, Y down
    Color color;
    Vector2 uv;  // used only with a sprite
};

// One piece of a text: plain UTF-8 in one colour and weight, or an inline icon.
struct TextRun {
    std::string text;  // UTF-8; empty for an inline icon
    Color color;
    bool bold = false;
    SpriteId inlineSprite = kNoSprite;  // a run that is an inline icon has no text
};

struct DrawCommand {
    enum class Kind : uint8_t {
        Triangles,    // vertices(cmd) in groups of three, optionally textured by `sprite`
        RoundedRect,  // `rect`, `radius`, `color`; a `borderWidth` > 0 adds a rim in `borderColor`
        Ellipse,      // centre and radii from `rect`, `color`
        Sprite,       // `sprite` into `rect`, tinted by `color`; `fill`/`fillAmount`; nine-slice by `slice`
        Text,         // runs(cmd) laid out in `rect` (rich-text tags already resolved into runs)
        PushClip,     // intersect the clip with `rect`
        PopClip,
        Backdrop,  // blur what was drawn so far by `radius` (0 = no blur) and dim it by `color` (alpha = dim)
    };
    Kind kind = Kind::RoundedRect;
    Rect rect;  // top-left origin, Y down, canvas pixels
    Color color = Color::White();
    Color borderColor = Color::Clear();
    float radius = 0;
    float borderWidth = 0;
    float rotation = 0;  // degrees clockwise on screen, about the rect centre (sprites, text)
    SpriteId sprite = kNoSprite;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    bool fillClockwise = true;  // Radial360 only; starts at the top
    bool fillFromEnd = false;   // Horizontal: from the right; Vertical: from the top
    float slice = 0;            // nine-slice border in source pixels; 0 = stretch
    // Text: runs [firstRun, firstRun + runCount) of the list
    uint32_t firstRun = 0;
    uint32_t runCount = 0;
    float fontSize = 40;  // canvas pixels
    bool wrap = true;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
    // Text: an outline around every glyph and inline icon, `outlineWidth` canvas pixels wide (0: none),
    // in `outlineColor` (its alpha times each run's).
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    // Triangles: vertices [firstVertex, firstVertex + vertexCount) of the list
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class RenderList {
public:
    void Clear() {
        commandCount_ = runCount_ = vertexCount_ = 0;
        uiBegin_ = 0;
    }

    // A fresh command with default fields. The reference is valid until the next Add.
    DrawCommand& Add(DrawCommand::Kind kind) {
        if (commandCount_ == commands_.size()) commands_.emplace_back();
        DrawCommand& c = commands_[commandCount_++];
        c = DrawCommand{};
        c.kind = kind;
        return c;
    }
    // Appends a run to `cmd` (which must be the last command added). Its text keeps its storage.
    TextRun& AddRun(DrawCommand& cmd) {
        if (cmd.runCount == 0) cmd.firstRun = static_cast<uint32_t>(runCount_);
        if (runCount_ == runs_.size()) runs_.emplace_back();
        TextRun& r = runs_[runCount_++];
        r.text.clear();
        r.color = Color::White();
        r.bold = false;
        r.inlineSprite = kNoSprite;
        ++cmd.runCount;
        return r;
    }
    // Appends a vertex to `cmd` (which must be the last command added).
    void AddVertex(DrawCommand& cmd, Vector2 position, Color color, Vector2 uv = {}) {
        if (cmd.vertexCount == 0) cmd.firstVertex = static_cast<uint32_t>(vertexCount_);
        if (vertexCount_ == vertices_.size()) vertices_.emplace_back();
        vertices_[vertexCount_++] = DrawVertex{position, color, uv};
        ++cmd.vertexCount;
    }

    std::span<const DrawCommand> commands() const { return {commands_.data(), commandCount_}; }
    std::span<const TextRun> runs(const DrawCommand& c) const {
        return {runs_.data() + c.firstRun, c.runCount};
    }
    std::span<const DrawVertex> vertices(const DrawCommand& c) const {
        return {vertices_.data() + c.firstVertex, c.vertexCount};
    }
    size_t size() const { return commandCount_; }
    bool empty() const { return commandCount_ == 0; }

    // Commands before this index draw the world; from it on, the interface.
    size_t uiBegin() const { return uiBegin_; }
    void MarkUiBegin() { uiBegin_ = commandCount_; }

    // The night-sky gradient behind everything, top to bottom.
    Color background = Color::Rgb(0x141A2E);
    Color backgroundBottom = Color::Rgb(0x1F2A48);

private:
    std::vector<DrawCommand> commands_;
    std::vector<TextRun> runs_;
    std::vector<DrawVertex> vertices_;
    size_t commandCount_ = 0;
    size_t runCount_ = 0;
    size_t vertexCount_ = 0;
    size_t uiBegin_ = 0;
};

// Sprite names to ids, and text measuring, as the backend knows them. The headless backend answers with
// stable ids and a fixed-width estimate so that layouts behave the same without a window.
class RenderBackendInfo {
public:
    virtual ~RenderBackendInfo() = default;
    // The same name always gives the same id; an unknown name still gets an id (drawn as a placeholder).
    virtual SpriteId SpriteByName(const std::string& name) = 0;
    // Source size in pixels.
    virtual Vector2 SpriteSize(SpriteId id) = 0;
    // Width and height of one line of text (no wrapping) at `fontSize` canvas pixels.
    virtual Vector2 MeasureText(const std::string& utf8, float fontSize, bool bold) = 0;
};

}  // namespace lw
