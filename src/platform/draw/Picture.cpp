/*
 * Turns signed-distance formulas into white pictures whose alpha is the shape. Apart from the
 * shadow, each generator hands FromDistance a function that is negative inside its shape, and
 * Coverage makes a soft edge one pixel wide of it. HalfSize shrinks a finished picture by
 * averaging alpha alone, since the colour is white throughout.
 */
#include "platform/draw/Picture.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

// Coverage of a pixel by a shape whose signed distance (negative inside) at the pixel centre is `d`.
float Coverage(float d) {
    // An edge through the pixel centre (d = 0) gives 0.5; half a pixel further in or out gives 1
    // or 0.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

template <class Distance>
Picture FromDistance(int w, int h, Distance distance) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) p.SetAlpha(x, y, Coverage(distance(x + 0.5f, y + 0.5f)));
    }
    return p;
}

}  // namespace

void Picture::SetAlpha(int x, int y, float a) {
    uint32_t alpha = static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    pixels[static_cast<size_t>(y) * w + x] = (alpha << 24) | 0x00FFFFFFu;
}

Picture HalfSize(const Picture& p) {
    // An odd last row or column is left out: 5 columns become 2, made from columns 0 to 3.
    Picture half(std::max(1, p.w / 2), std::max(1, p.h / 2));
    for (int y = 0; y < half.h; ++y) {
        for (int x = 0; x < half.w; ++x) {
            int sum = p.Alpha(2 * x, 2 * y) + p.Alpha(2 * x + 1, 2 * y) + p.Alpha(2 * x, 2 * y + 1) +
                      p.Alpha(2 * x + 1, 2 * y + 1);
            half.pixels[static_cast<size_t>(y) * half.w + x] =
                (static_cast<uint32_t>((sum + 2) / 4) << 24) | 0x00FFFFFFu;
        }
    }
    return half;
}

Picture MakeCircle(int size) {
    // Stopping one pixel short of the border keeps the outermost pixels transparent: size 128
    // gives a radius of 63.
    float c = size * 0.5f, r = size * 0.5f - 1.0f;
    return FromDistance(size, size, [&](float x, float y) { return std::hypot(x - c, y - c) - r; });
}

Picture MakeRing(int size, float thickness) {
    // r is the middle of the stroke: size 128 and thickness 10 give 58, a band from 53 to 63.
    float c = size * 0.5f, r = size * 0.5f - 1.0f - thickness * 0.5f;
    return FromDistance(size, size, [&](float x, float y) {
        return std::fabs(std::hypot(x - c, y - c) - r) - thickness * 0.5f;
    });
}

Picture MakeSpot(int size) {
    float c = size * 0.5f, r = size * 0.5f - 1.0f;
    return FromDistance(size, size, [&](float x, float y) { return r - std::hypot(x - c, y - c); });
}

Picture MakeShadow(int size) {
    Picture p(size, size);
    float c = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            // Squared again below, so the fade reaches zero at the rim without a visible step.
            float a = std::max(0.0f, 1.0f - d * d);
            p.SetAlpha(x, y, a * a);
        }
    }
    return p;
}

Picture MakeRoundedSquare(int radius) {
    // One pixel of straight edge between the corners is all that nine-slice stretches.
    int size = 2 * radius + 2;
    float half = size * 0.5f, inner = half - radius;
    return FromDistance(size, size, [&](float x, float y) {
        // Beyond both inner edges the distance is measured to a corner point, which rounds the
        // corner; elsewhere the larger of the two decides.
        float qx = std::fabs(x - half) - inner, qy = std::fabs(y - half) - inner;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

Picture MakeMissing(int size) {
    float half = size * 0.5f, inner = half - 2.0f - size * 0.2f, radius = size * 0.2f;
    return FromDistance(size, size, [&](float x, float y) {
        float qx = std::fabs(x - half) - inner, qy = std::fabs(y - half) - inner;
        float d =
            std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        // Keeps only the band from the outline to 0.08 * size inside it, about 10 pixels at size
        // 128.
        return std::fabs(d + size * 0.04f) - size * 0.04f;
    });
}

}  // namespace lw
