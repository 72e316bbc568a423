#pragma once
// The one texture a frame samples: sprites packed at start-up on top, glyphs added below as text needs
// them. Pixels are white with the coverage in alpha, so every picture is tinted by its vertex colour.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/AtlasPacker.h"
#include "platform/sdl/GeometryBatch.h"

namespace lw {

// A picture in memory before it goes into the atlas: w x h ARGB pixels, white with alpha coverage.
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

class AtlasTexture {
public:
    AtlasTexture() = default;
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    bool Create(SDL_Renderer* renderer, int size, std::string& error);
    // Destroys the texture now (before its renderer goes).
    void Release();

    // Packs many pictures at once into one upload (start-up); returns their places, in the given order,
    // and marks the packer so that later Rewind()s keep them. Empty when they do not fit.
    std::optional<std::vector<AtlasRect>> AddPermanent(const std::vector<const Picture*>& pictures);
    // Adds one picture (a glyph); nothing when the page is full (call RewindTransient and try again).
    std::optional<AtlasRect> AddTransient(const Picture& picture);
    // Forgets every transient picture; their space is handed out again.
    void RewindTransient() { packer_.Rewind(); }
    // Whether the picture could be added after a rewind (a glyph larger than the glyph space never can).
    bool FitsAfterRewind(const Picture& p) const { return packer_.FitsAfterRewind(p.w, p.h); }

    UvRect Uv(const AtlasRect& r) const;
    SDL_FPoint UvPoint(float x, float y) const { return {x / size_, y / size_}; }
    SDL_Texture* texture() const { return texture_; }
    int size() const { return size_; }
    int usedHeight() const { return packer_.usedHeight(); }

private:
    SDL_Texture* texture_ = nullptr;
    int size_ = 0;
    AtlasPacker packer_{1, 1};
};

}  // namespace lw
