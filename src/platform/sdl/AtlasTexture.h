#pragma once
// The atlas page (platform/draw/AtlasPage.h) in an SDL texture. Pixels are white with the coverage in
// alpha, so every picture is tinted by its vertex colour.

#include <SDL.h>

#include <string>

#include "platform/draw/AtlasPage.h"

namespace lw {

class AtlasTexture {
public:
    AtlasTexture() = default;
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    bool Create(SDL_Renderer* renderer, int size, std::string& error);
    // Destroys the texture now (before its renderer goes).
    void Release();

    // Where pictures go; what is added there is uploaded into the texture.
    AtlasPage& page() { return page_; }
    SDL_Texture* texture() const { return texture_; }
    int size() const { return page_.size(); }
    int usedHeight() const { return page_.usedHeight(); }

private:
    SDL_Texture* texture_ = nullptr;
    AtlasPage page_;
};

}  // namespace lw
