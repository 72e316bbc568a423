#pragma once
// Text in DejaVu Sans, through the platform's font library (FontSource.h). Glyphs are rasterized once per
// (character, pixel size, weight) into the shared atlas, so a frame's text is only quads; nothing is rendered
// per string. Text is laid out at the pixel size it is drawn at, which keeps it crisp at every window size.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "platform/draw/AtlasPage.h"
#include "platform/draw/FontSource.h"
#include "platform/draw/GeometryBatch.h"
#include "platform/draw/SpriteSet.h"
#include "platform/draw/TextLayout.h"

namespace lw {

class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer() = default;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Finds and reads the regular and bold faces and hands them to `source`; false with a message saying
    // what to install.
    bool Load(std::unique_ptr<FontSource> source, std::string& error);
    // Where a font file of this name is installed, or empty; `searched` lists the folders looked in.
    static std::string FindFont(const std::string& fileName, std::vector<std::string>* searched = nullptr);

    // One line (a '\n' starts another) at `fontSize` pixels: width of the widest line, height of all lines.
    Vector2 Measure(std::string_view utf8, float fontSize, bool bold);

    // Emits the quads of a Text command with these runs, laid out in `rect` (output pixels) at `scale`
    // output pixels per canvas pixel and turned by the command's rotation about the rect's centre.
    // `flush` is called before glyph space is reused, so that queued quads still see theirs.
    void Draw(const DrawCommand& command, std::span<const TextRun> runs, PixelRect rect, float scale,
              const SpriteSet& sprites, AtlasPage& atlas, GeometryBatch& batch,
              const std::function<void()>& flush);

    int cachedGlyphs() const { return static_cast<int>(glyphs_.size()); }
    int atlasResets() const { return resets_; }
    // Forgets every glyph (their atlas space was lost with a graphics context); they are made again.
    void ForgetGlyphs() {
        glyphs_.clear();
        ++generation_;
    }

private:
    struct Glyph {
        UvRect uv;
        int x = 0, y = 0, w = 0, h = 0;  // bitmap box relative to the pen on the baseline
        int advance = 0;
    };
    struct Piece {
        Glyph glyph;
        SpriteId sprite = kNoSprite;
        Color color;
    };
    SizedFont* Font(int pixels, bool bold);
    const Glyph* GetGlyph(uint32_t codepoint, int pixels, bool bold, AtlasPage& atlas,
                          const std::function<void()>& flush);
    bool Layout(std::span<const TextRun> runs, int pixels, const SpriteSet& sprites, AtlasPage& atlas,
                const std::function<void()>& flush);

    std::unique_ptr<FontSource> source_;
    std::unordered_map<int, std::unique_ptr<SizedFont>> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int generation_ = 0;  // bumps when the glyph space is emptied
    int resets_ = 0;
    std::vector<TextPiece> pieces_;
    std::vector<Piece> info_;
};

// Reads the character at `i` of UTF-8 text and moves `i` past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view utf8, size_t& i);

}  // namespace lw
