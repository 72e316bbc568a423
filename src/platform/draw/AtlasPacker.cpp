#include "platform/draw/AtlasPacker.h"

namespace lw {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding) {}

std::optional<AtlasRect> AtlasPacker::Place(int w, int h) {
    if (w <= 0 || h <= 0) return AtlasRect{0, 0, 0, 0};
    const int pw = w + 2 * padding_, ph = h + 2 * padding_;
    if (pw > width_) return std::nullopt;
    // The lowest shelf that is tall enough but not much taller keeps glyphs of one size together.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height < ph || s.height > ph + ph / 2 + 2 || s.used + pw > width_) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (top + ph > height_) return std::nullopt;
        shelves_.push_back({top, ph, 0});
        best = &shelves_.back();
    }
    AtlasRect r{best->used + padding_, best->y + padding_, w, h};
    best->used += pw;
    return r;
}

bool AtlasPacker::FitsAfterRewind(int w, int h) const {
    int top = marked_.empty() ? 0 : marked_.back().y + marked_.back().height;
    return w + 2 * padding_ <= width_ && top + h + 2 * padding_ <= height_;
}

void AtlasPacker::Mark() {
    // Shelves opened before the mark are closed for good, so a rewind never hands out their space twice.
    marked_ = shelves_;
    for (Shelf& s : marked_) s.used = width_;
    shelves_ = marked_;
}

void AtlasPacker::Rewind() {
    shelves_ = marked_;
}

int AtlasPacker::usedHeight() const {
    return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
}

}  // namespace lw
