#pragma once
// A picture in memory before it goes into the atlas, and the shapes the renderers generate instead of
// loading: every picture is white with its coverage in alpha, so that it is tinted by its vertex colour.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lw {

// w x h pixels as 0xAARRGGBB. The colour part is always white, so the bytes are the same read as ARGB
// words (SDL) or as RGBA bytes (WebGL).
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    Picture() = default;
    Picture(int w_, int h_) : w(w_), h(h_), pixels(static_cast<size_t>(w_) * h_, 0x00FFFFFFu) {}
    void SetAlpha(int x, int y, float a);
    uint8_t Alpha(int x, int y) const {
        return static_cast<uint8_t>(pixels[static_cast<size_t>(y) * w + x] >> 24);
    }
};

// Half the size in each direction, every pixel the average of four.
Picture HalfSize(const Picture& p);
Picture MakeCircle(int size);
Picture MakeRing(int size, float thickness);
Picture MakeSpot(int size);
Picture MakeShadow(int size);
// A rounded square of corner radius `radius` with one pixel of straight edge (for nine-slice).
Picture MakeRoundedSquare(int radius);
// What a sprite name that matches nothing draws: a rounded outline, so the gap is visible.
Picture MakeMissing(int size);

}  // namespace lw
