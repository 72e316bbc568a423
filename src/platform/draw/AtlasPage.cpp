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
    std::vector<AtlasRect> places(pictures.size());
    for (size_t i : order) {
        auto r = packer_.Place(pictures[i]->w, pictures[i]->h);
        if (!r) return std::nullopt;
        places[i] = *r;
    }
    // Each picture goes up on its own with its border: a staging copy of the whole packed band would
    // hold about 10 MB at start-up for a moment, and the space between pictures is never sampled.
    for (size_t i = 0; i < pictures.size(); ++i) UploadPadded(places[i], *pictures[i]);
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
    UploadPadded(*r, picture);
    return r;
}

void AtlasPage::UploadPadded(const AtlasRect& r, const Picture& picture) {
    if (!upload_ || picture.w == 0 || picture.h == 0) return;
    // Upload with the padding so that the border samples as transparent.
    const int pw = picture.w + 2 * kPadding, ph = picture.h + 2 * kPadding;
    std::vector<uint32_t> padded(static_cast<size_t>(pw) * ph, 0x00FFFFFFu);
    for (int y = 0; y < picture.h; ++y) {
        std::copy_n(&picture.pixels[static_cast<size_t>(y) * picture.w], picture.w,
                    &padded[static_cast<size_t>(y + kPadding) * pw + kPadding]);
    }
    upload_(r.x - kPadding, r.y - kPadding, pw, ph, padded.data());
}

UvRect AtlasPage::Uv(const AtlasRect& r) const {
    float s = static_cast<float>(size_);
    return {r.x / s, r.y / s, (r.x + r.w) / s, (r.y + r.h) / s};
}

}  // namespace lw
