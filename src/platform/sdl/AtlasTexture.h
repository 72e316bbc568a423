#pragma once
// The atlas page (platform/draw/AtlasPage.h) in an SDL texture. Pixels are white with the coverage in
// alpha, so every picture is tinted by its vertex colour.
//
// Under SDL's OpenGL renderer the texture keeps only the coverage, one byte a pixel, and reads back as
// white with that alpha (a quarter of the memory of four bytes a pixel, which the software rasterizer
// holds in main memory); elsewhere it is an ARGB texture.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/AtlasPage.h"

namespace lw {

class AtlasTexture {
public:
    AtlasTexture();
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    // `coverageOnly`: one byte a pixel where the renderer allows it (false: always four).
    bool Create(SDL_Renderer* renderer, int size, bool coverageOnly, std::string& error);
    // Destroys the texture now (before its renderer goes).
    void Release();

    // Where pictures go; what is added there is uploaded into the texture.
    AtlasPage& page() { return page_; }
    SDL_Texture* texture() const { return texture_; }
    int size() const { return page_.size(); }
    int usedHeight() const { return page_.usedHeight(); }
    // 1 when the texture holds coverage alone, else 4.
    int bytesPerPixel() const { return gl_ ? 1 : 4; }

    // Writes a w x h block of coverage bytes (rows of `pitch` bytes) at x, y.
    void UploadCoverage(int x, int y, int w, int h, const uint8_t* coverage, int pitch);

private:
    // The GL calls the one-byte texture needs, found through SDL (AtlasTexture.cpp).
    struct Gl;
    // Makes texture_ a one-byte GL texture of size x size; false (texture_ untouched) when it cannot.
    bool MakeCoverageTexture(SDL_Renderer* renderer, int size);
    // Runs `work` with the texture bound on unit 0 and GL's unpacking set for rows of `rowLength`
    // bytes; puts back what SDL had bound and set.
    template <typename Work>
    void WithTextureBound(int rowLength, Work work);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<Gl> gl_;  // null: an ordinary SDL texture
    AtlasPage page_;
};

}  // namespace lw
