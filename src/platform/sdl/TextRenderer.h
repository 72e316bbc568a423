#pragma once
// Text through SDL2_ttf with DejaVu Sans. Glyphs are rasterized once per (character, pixel size, weight)
// into the shared atlas, so a frame's text is only quads; nothing is rendered per string. Text is laid
// out at the pixel size it is drawn at, which keeps it crisp at every window size.

#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "platform/sdl/AtlasTexture.h"
#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/SpriteSet.h"
#include "platform/sdl/TextLayout.h"

namespace lw {

class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Finds and reads the regular and bold faces; false with a message saying what to install.
    bool Load(std::string& error);
    // Where a font file of this name is installed, or empty; `searched` lists the folders looked in.
    static std::string FindFont(const std::string& fileName, std::vector<std::string>* searched = nullptr);

    // One line (a '\n' starts another) at `fontSize` pixels: width of the widest line, height of all lines.
    Vector2 Measure(std::string_view utf8, float fontSize, bool bold);

    // Emits the quads of a Text command with these runs, laid out in `rect` (output pixels) at `scale`
    // output pixels per canvas pixel and turned by the command's rotation about the rect's centre.
    // `flush` is called before glyph space is reused, so that queued quads still see theirs.
    void Draw(const DrawCommand& command, std::span<const TextRun> runs, PixelRect rect, float scale,
              const SpriteSet& sprites, AtlasTexture& atlas, GeometryBatch& batch,
              const std::function<void()>& flush);

    int cachedGlyphs() const { return static_cast<int>(glyphs_.size()); }
    int atlasResets() const { return resets_; }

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
    TTF_Font* Font(int pixels, bool bold);
    const Glyph* GetGlyph(uint32_t codepoint, int pixels, bool bold, AtlasTexture& atlas,
                          const std::function<void()>& flush);
    bool Layout(std::span<const TextRun> runs, int pixels, const SpriteSet& sprites, AtlasTexture& atlas,
                const std::function<void()>& flush);

    std::vector<unsigned char> faces_[2];  // regular, bold: the file contents the fonts read from
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int generation_ = 0;  // bumps when the glyph space is emptied
    int resets_ = 0;
    std::vector<TextPiece> pieces_;
    std::vector<Piece> info_;
};

// Reads the character at `i` of UTF-8 text and moves `i` past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view utf8, size_t& i);

}  // namespace lw
