#pragma once
// The one texture page a frame samples, as the renderers share it: sprites packed at start-up on top,
// glyphs added below as text needs them. This part decides where pictures go and hands their pixels to
// the backend's upload (an SDL texture, a WebGL texture, or memory for the build-time atlas image).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "platform/draw/AtlasPacker.h"
#include "platform/draw/GeometryBatch.h"
#include "platform/draw/Picture.h"

namespace lw {

class AtlasPage {
public:
    // Writes a w x h block of 0xAARRGGBB pixels (rows of w, no gaps) at x, y of the texture.
    using Upload = std::function<void(int x, int y, int w, int h, const uint32_t* pixels)>;

    // An empty square page of `size` pixels.
    void Reset(int size, Upload upload);

    // Packs many pictures at once into one upload (start-up); returns their places, in the given order,
    // and marks the packer so that later Rewind()s keep them. Empty when they do not fit.
    std::optional<std::vector<AtlasRect>> AddPermanent(const std::vector<const Picture*>& pictures);
    // Takes the top `rows` rows as already filled (an atlas image made at build time) and marks them.
    void ReservePermanent(int rows);
    // Adds one picture (a glyph); nothing when the page is full (call RewindTransient and try again).
    std::optional<AtlasRect> AddTransient(const Picture& picture);
    // Forgets every transient picture; their space is handed out again.
    void RewindTransient() { packer_.Rewind(); }
    // Whether the picture could be added after a rewind (a glyph larger than the glyph space never can).
    bool FitsAfterRewind(const Picture& p) const { return packer_.FitsAfterRewind(p.w, p.h); }

    UvRect Uv(const AtlasRect& r) const;
    Vector2 UvPoint(float x, float y) const { return {x / size_, y / size_}; }
    int size() const { return size_; }
    int usedHeight() const { return packer_.usedHeight(); }

private:
    // Uploads a placed picture with its transparent border.
    void UploadPadded(const AtlasRect& r, const Picture& picture);

    int size_ = 0;
    AtlasPacker packer_{1, 1};
    Upload upload_;
};

}  // namespace lw
