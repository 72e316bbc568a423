#include "platform/sdl/AtlasTexture.h"

namespace lw {

AtlasTexture::~AtlasTexture() {
    Release();
}

void AtlasTexture::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

bool AtlasTexture::Create(SDL_Renderer* renderer, int size, std::string& error) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture_) {
        error = std::string("cannot create the atlas texture: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    page_.Reset(size, [texture = texture_](int x, int y, int w, int h, const uint32_t* pixels) {
        SDL_Rect rect{x, y, w, h};
        SDL_UpdateTexture(texture, &rect, pixels, w * 4);
    });
    return true;
}

}  // namespace lw
