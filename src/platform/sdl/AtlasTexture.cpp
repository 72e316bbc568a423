#include "platform/sdl/AtlasTexture.h"

#include <algorithm>
#include <numeric>

namespace lw {

namespace {
// Every picture keeps a transparent border this wide, so linear filtering never reaches a neighbour.
constexpr int kPadding = 1;
}  // namespace

void Picture::SetAlpha(int x, int y, float a) {
    uint32_t alpha = static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
    pixels[static_cast<size_t>(y) * w + x] = (alpha << 24) | 0x00FFFFFFu;
}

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
    size_ = size;
    packer_ = AtlasPacker(size, size, kPadding);
    return true;
}

std::optional<std::vector<AtlasRect>> AtlasTexture::AddPermanent(
    const std::vector<const Picture*>& pictures) {
    // Tallest first packs shelves tightly.
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a]->h > pictures[b]->h; });
    int top = packer_.usedHeight();
    std::vector<AtlasRect> places(pictures.size());
    for (size_t i : order) {
        auto r = packer_.Place(pictures[i]->w, pictures[i]->h);
        if (!r) return std::nullopt;
        places[i] = *r;
    }
    int bottom = packer_.usedHeight();
    if (bottom > top) {
        // One upload for all of them, padding included (transparent white).
        std::vector<uint32_t> staging(static_cast<size_t>(size_) * (bottom - top), 0x00FFFFFFu);
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = *pictures[i];
            for (int y = 0; y < p.h; ++y) {
                std::copy_n(&p.pixels[static_cast<size_t>(y) * p.w], p.w,
                            &staging[static_cast<size_t>(places[i].y - top + y) * size_ + places[i].x]);
            }
        }
        SDL_Rect rect{0, top, size_, bottom - top};
        SDL_UpdateTexture(texture_, &rect, staging.data(), size_ * 4);
    }
    packer_.Mark();
    return places;
}

std::optional<AtlasRect> AtlasTexture::AddTransient(const Picture& picture) {
    auto r = packer_.Place(picture.w, picture.h);
    if (!r || picture.w == 0) return r;
    // Upload with the padding so that the border samples as transparent.
    const int pw = picture.w + 2 * kPadding, ph = picture.h + 2 * kPadding;
    std::vector<uint32_t> padded(static_cast<size_t>(pw) * ph, 0x00FFFFFFu);
    for (int y = 0; y < picture.h; ++y) {
        std::copy_n(&picture.pixels[static_cast<size_t>(y) * picture.w], picture.w,
                    &padded[static_cast<size_t>(y + kPadding) * pw + kPadding]);
    }
    SDL_Rect rect{r->x - kPadding, r->y - kPadding, pw, ph};
    SDL_UpdateTexture(texture_, &rect, padded.data(), pw * 4);
    return r;
}

UvRect AtlasTexture::Uv(const AtlasRect& r) const {
    float s = static_cast<float>(size_);
    return {r.x / s, r.y / s, (r.x + r.w) / s, (r.y + r.h) / s};
}

}  // namespace lw
