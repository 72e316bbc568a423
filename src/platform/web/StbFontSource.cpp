/*
 * Reads the two font files with stb_truetype and draws single characters as white pictures with
 * coverage in alpha. Adopt parses each file into a Face, and Open makes a light StbFont that adds
 * a scale and line metrics to it. That font refers to the Face, so the source must outlive it and
 * Adopt must not replace a Face in use.
 */
#include "platform/web/StbFontSource.h"

#include <algorithm>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace lw {

// info points into data, so the two live together, and data must be in its final place before
// stbtt_InitFont runs.
struct StbFontSource::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

class StbFont final : public SizedFont {
public:
    StbFont(const stbtt_fontinfo& info, int pixels) : info_(info) {
        // FreeType's pixel size is the em square; stb's ScaleForPixelHeight would be ascent to descent.
        scale_ = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(pixels));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        ascent_ = static_cast<int>(std::ceil(ascent * scale_));
        // stb gives the descent as a negative number for depth below the baseline.
        const int descentPixels = static_cast<int>(std::ceil(-descent * scale_));
        lineSkip_ = static_cast<int>(std::ceil((ascent - descent + gap) * scale_));
        // Rounding the parts up can take more than rounding their sum: an ascent of 14.2 and a
        // descent of 3.2 with no gap give 18, but the parts need 15 + 4 = 19.
        lineSkip_ = std::max(lineSkip_, ascent_ + descentPixels);
    }
    int ascent() const override { return ascent_; }
    int lineSkip() const override { return lineSkip_; }
    bool HasGlyph(uint32_t codepoint) const override {
        return stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint)) != 0;
    }
    bool Advance(uint32_t codepoint, int& advance) const override {
        const int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(codepoint));
        // Index 0 is the font's missing glyph; advance is then left untouched.
        if (!glyph) return false;
        int advanceWidth = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_, glyph, &advanceWidth, &bearing);
        advance = static_cast<int>(std::lround(advanceWidth * scale_));
        return true;
    }
    int Kerning(uint32_t left, uint32_t right) const override {
        // The kerning comes in font units; once scaled and rounded, a pull of less than half a
        // pixel is gone.
        return static_cast<int>(std::lround(
            stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(left), static_cast<int>(right)) * scale_));
    }
    void Render(uint32_t codepoint, Picture& picture, int& left, int& top) override {
        picture = Picture();
        int w = 0, h = 0, x = 0, y = 0;
        unsigned char* bitmap =
            stbtt_GetCodepointBitmap(&info_, scale_, scale_, static_cast<int>(codepoint), &w, &h, &x, &y);
        // Null for a glyph without an outline, such as a space; left and top then keep the
        // caller's values.
        if (!bitmap) return;
        if (w > 0 && h > 0) {
            picture = Picture(w, h);
            for (int i = 0; i < w * h; ++i)
                picture.pixels[i] = (static_cast<uint32_t>(bitmap[i]) << 24) | 0x00FFFFFFu;
            // Offsets from the pen on the baseline with y downwards, so top is negative for ink
            // above it.
            left = x;
            top = y;
        }
        stbtt_FreeBitmap(bitmap, nullptr);
    }

private:
    const stbtt_fontinfo& info_;
    float scale_ = 1;
    int ascent_ = 0, lineSkip_ = 0;
};

}  // namespace

// Defined here, where Face is complete, because the unique_ptrs must be able to delete it.
StbFontSource::StbFontSource() = default;
StbFontSource::~StbFontSource() = default;

bool StbFontSource::Adopt(std::vector<unsigned char> regular, std::vector<unsigned char> bold,
                          std::string& error) {
    std::vector<unsigned char>* files[2] = {&regular, &bold};
    for (int i = 0; i < 2; ++i) {
        auto face = std::make_unique<Face>();
        face->data = std::move(*files[i]);
        if (face->data.empty() || !stbtt_InitFont(&face->info, face->data.data(),
                                                  stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            error = i ? "the bold font file cannot be read" : "the regular font file cannot be read";
            return false;
        }
        // Stored as soon as it parses, so a bad bold file still leaves the new regular face in
        // place.
        faces_[i] = std::move(face);
    }
    return true;
}

std::unique_ptr<SizedFont> StbFontSource::Open(int pixels, bool bold) {
    const auto& face = faces_[bold ? 1 : 0];
    if (!face || pixels <= 0) return nullptr;
    return std::make_unique<StbFont>(face->info, pixels);
}

}  // namespace lw
