/*
 * Keeps the regular and bold font files in memory and opens them through SDL_ttf at a given pixel
 * size. Adopt takes the files in, then Open hands out a font that measures and draws single
 * characters. An open font goes on reading the bytes in faces_, so the source must outlive its
 * fonts and Adopt must not run while one is open.
 */
#include "platform/sdl/TtfFontSource.h"

#include <algorithm>

namespace lw {

namespace {

class TtfFont final : public SizedFont {
public:
    explicit TtfFont(TTF_Font* font) : font_(font) {}
    ~TtfFont() override { TTF_CloseFont(font_); }
    // A copy would close the same TTF_Font twice.
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    int ascent() const override { return TTF_FontAscent(font_); }
    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    bool HasGlyph(uint32_t codepoint) const override { return TTF_GlyphIsProvided32(font_, codepoint) != 0; }
    bool Advance(uint32_t codepoint, int& advance) const override {
        int minx, maxx, miny, maxy;
        return TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0;
    }
    int Kerning(uint32_t left, uint32_t right) const override {
        return TTF_GetFontKerningSizeGlyphs32(font_, left, right);
    }
    void Render(uint32_t codepoint, Picture& picture, int& left, int& top) override;

private:
    TTF_Font* font_;
};

// The picture is white with coverage in alpha, cut to the ink. A blank glyph such as a space gives
// an empty picture and leaves left and top as the caller set them.
void TtfFont::Render(uint32_t codepoint, Picture& picture, int& left, int& top) {
    picture = Picture();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    if (!s) return;
    // The pixel reads below need 32-bit words with alpha in the top byte. Without a conversion
    // argb is s itself, which is why the end frees it only when the two differ.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_LockSurface(argb);
    // The surface spans the whole line height; keep only the inked box.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    auto alpha = [&](int x, int y) {
        auto row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        return row[x] >> 24;
    };
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alpha(x, y))
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // The box began inside out, so x1 is still -1 if no pixel has ink. Both ends are inclusive:
    // ink in columns 3 to 7 makes a picture 5 wide.
    if (x1 >= x0) {
        picture = Picture(x1 - x0 + 1, y1 - y0 + 1);
        for (int y = 0; y < picture.h; ++y) {
            for (int x = 0; x < picture.w; ++x) {
                picture.pixels[static_cast<size_t>(y) * picture.w + x] =
                    (alpha(x0 + x, y0 + y) << 24) | 0x00FFFFFFu;
            }
        }
        // SDL_ttf puts the surface's top on the ascent line and its left at the pen, moved left by a glyph
        // that reaches behind the pen.
        left = std::min(0, minx) + x0;
        // Negative above the baseline: with an ascent of 20, ink starting in row 6 gives -14.
        top = y0 - TTF_FontAscent(font_);
    }
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
}

}  // namespace

bool TtfFontSource::Adopt(std::vector<unsigned char> regular, std::vector<unsigned char> bold,
                          std::string& error) {
    faces_[0] = std::move(regular);
    faces_[1] = std::move(bold);
    if (faces_[0].empty() || faces_[1].empty()) {
        error = "an empty font file";
        return false;
    }
    return true;
}

std::unique_ptr<SizedFont> TtfFontSource::Open(int pixels, bool bold) {
    const auto& face = faces_[bold ? 1 : 0];
    // The 1 makes SDL_ttf close the stream along with the font; the font bytes themselves are not
    // copied.
    TTF_Font* font =
        TTF_OpenFontRW(SDL_RWFromConstMem(face.data(), static_cast<int>(face.size())), 1, pixels);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return std::make_unique<TtfFont>(font);
}

}  // namespace lw
