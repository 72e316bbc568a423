#pragma once
// A linear RGBA colour with channels in [0, 1].

#include <cstdint>
#include <string>
#include <string_view>

namespace lw {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB or 0xRRGGBBAA written as a number: Color::Rgb(0xFF6B3D).
    static constexpr Color Rgb(uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    // "#RRGGBB", "#RRGGBBAA" or the same without '#'. Returns false and leaves `out` alone when malformed.
    static bool TryParseHex(std::string_view text, Color& out);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    static Color Lerp(Color a, Color b, float t);
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace lw
