#pragma once
// Colour adjustments, and the hex form that rich-text colour tags take.

#include <string>

#include "engine/math/Color.h"

namespace lw {

struct ColorExtensions {
    ColorExtensions() = delete;

    static Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }
    // "RRGGBBAA": eight upper-case hex digits, no '#'; channels are clamped to [0, 1] and rounded to bytes.
    static std::string Hex(Color color);
};

}  // namespace lw
