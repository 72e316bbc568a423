#pragma once
// Places rectangles into a texture page in rows ("shelves"). The sprite atlas packs once at start-up;
// glyphs are added as text first needs them, so the packer also keeps a mark below which nothing is
// ever freed: Rewind() forgets everything placed after the mark, which is how the glyph area is emptied
// when it fills up without touching the icons above it.

#include <optional>
#include <vector>

namespace lw {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class AtlasPacker {
public:
    AtlasPacker(int width, int height, int padding = 1);

    // Finds room for a w x h picture (padding is added around it); nothing when the page is full.
    std::optional<AtlasRect> Place(int w, int h);
    // Whether a w x h picture would fit into an empty page below the mark: if not, no rewind helps.
    bool FitsAfterRewind(int w, int h) const;
    // Everything placed so far stays; Rewind() returns to this point.
    void Mark();
    void Rewind();

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows used from the top, for reports and tests.
    int usedHeight() const;

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    int width_, height_, padding_;
    std::vector<Shelf> shelves_;
    std::vector<Shelf> marked_;
};

}  // namespace lw
