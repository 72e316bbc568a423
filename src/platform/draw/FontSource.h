#pragma once
// What the text renderer needs from a font library, so that the desktop (SDL_ttf) and the browser
// (stb_truetype) lay text out with the same code. Sizes are whole output pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Picture.h"

namespace lw {

// One face at one pixel size.
class SizedFont {
public:
    virtual ~SizedFont() = default;
    // From the baseline up to the top of the tallest glyphs, and from one baseline to the next.
    virtual int ascent() const = 0;
    virtual int lineSkip() const = 0;
    virtual bool HasGlyph(uint32_t codepoint) const = 0;
    // The pen's advance past the glyph; false when the face has no such glyph.
    virtual bool Advance(uint32_t codepoint, int& advance) const = 0;
    // The extra advance between two neighbours (usually 0 or negative).
    virtual int Kerning(uint32_t left, uint32_t right) const = 0;
    // The inked box of the glyph as a white picture with coverage in alpha (empty when nothing is inked,
    // as for a space) and where its top-left corner lies from the pen on the baseline (y grows down).
    virtual void Render(uint32_t codepoint, Picture& picture, int& left, int& top) = 0;
};

class FontSource {
public:
    virtual ~FontSource() = default;
    // Takes the regular and bold font files' contents; false with a message when they cannot be read.
    virtual bool Adopt(std::vector<unsigned char> regular, std::vector<unsigned char> bold,
                       std::string& error) = 0;
    // The face at `pixels`, or null.
    virtual std::unique_ptr<SizedFont> Open(int pixels, bool bold) = 0;
};

}  // namespace lw
