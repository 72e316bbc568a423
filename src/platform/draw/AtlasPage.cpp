#include "platform/draw/AtlasPage.h"

#include <algorithm>
#include <numeric>

namespace lw {

namespace {
// Every picture keeps a transparent border this wide, so linear filtering never reaches a neighbour.
constexpr int kPadding = 1;
}  // namespace

void AtlasPage::Reset(int size, Upload upload) {
    size_ = size;
    packer_ = AtlasPacker(size, size, kPadding);
    upload_ = std::move(upload);
}

std::optional<std::vector<AtlasRect>> AtlasPage::AddPermanent(const std::vector<const Picture*>& pictures) {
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
        if (upload_) upload_(0, top, size_, bottom - top, staging.data());
    }
    packer_.Mark();
    return places;
}

void AtlasPage::ReservePermanent(int rows) {
    if (rows > 0) packer_.Place(size_ - 2 * kPadding, std::min(rows, size_) - 2 * kPadding);
    packer_.Mark();
}

std::optional<AtlasRect> AtlasPage::AddTransient(const Picture& picture) {
    auto r = packer_.Place(picture.w, picture.h);
    if (!r || picture.w == 0) return r;
    // Upload with the padding so that the border samples as transparent.
    const int pw = picture.w + 2 * kPadding, ph = picture.h + 2 * kPadding;
    std::vector<uint32_t> padded(static_cast<size_t>(pw) * ph, 0x00FFFFFFu);
    for (int y = 0; y < picture.h; ++y) {
        std::copy_n(&picture.pixels[static_cast<size_t>(y) * picture.w], picture.w,
                    &padded[static_cast<size_t>(y + kPadding) * pw + kPadding]);
    }
    if (upload_) upload_(r->x - kPadding, r->y - kPadding, pw, ph, padded.data());
    return r;
}

UvRect AtlasPage::Uv(const AtlasRect& r) const {
    float s = static_cast<float>(size_);
    return {r.x / s, r.y / s, (r.x + r.w) / s, (r.y + r.h) / s};
}

}  // namespace lw
