#pragma once
// The named pictures the render list refers to: every icon of assets/icons (white, tinted at draw time)
// and a few generated shapes:
//
//   ui/white        a solid square (also the texel that untextured shapes sample)
//   ui/circle       a disc with a smooth edge
//   ui/ring         a circle outline
//   ui/spot         the opposite of a disc: opaque around a round hole (the tutorial's spotlight)
//   ui/shadow       a soft round shadow (tint it black with some alpha) or glow
//   ui/rounded-N    a rounded square of corner radius N (8, 12, 16, 24, 32, 48) for nine-slice, slice N
//   ui/missing      what a name that matches nothing draws: a rounded outline, so the gap is visible
//
// Icons are called by their file name ("flame"; "icons/flame" works too). Icons and round shapes come
// in three sizes (128, 64 and 32 pixels); a sprite drawn small samples the nearest larger size, which
// keeps small icons smooth without mipmaps.
//
// The desktop rasterizes the icons at start-up and builds the set into its atlas. The browser build
// adopts a set built the same way at build time: the top rows of the atlas as an image, and Describe()'s
// index of where each sprite lies in them.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/RenderList.h"
#include "platform/draw/AtlasPage.h"
#include "platform/draw/Picture.h"

namespace lw {

// A sprite before it is packed: its name and its pictures from the largest down.
struct SpriteSource {
    std::string name;
    std::vector<Picture> levels;
};

class SpriteSet {
public:
    static constexpr int kIconSize = 128;
    static constexpr int kMaxLevels = 3;

    struct Sprite {
        std::string name;
        Vector2 size;    // pixels of the largest raster
        int levels = 1;  // 1..kMaxLevels, each half the size of the one before
        UvRect uv[kMaxLevels];
        AtlasRect place[kMaxLevels];
    };

    // The picture and its halvings, kMaxLevels in all.
    static std::vector<Picture> WithLevels(Picture largest);

    // Generates the shapes and packs them with `icons` (in that order) into the atlas; false with a
    // message when nothing fits.
    bool Build(AtlasPage& atlas, std::vector<SpriteSource> icons, std::string& error);
    // Where every sprite of a built set lies in the atlas, as JSON (for the build-time atlas image).
    std::string Describe() const;
    // Takes over a set that Describe() wrote, whose pictures are already in the atlas's top rows; false
    // with a message when the index is broken or does not fit the atlas.
    bool Adopt(const std::string& description, AtlasPage& atlas, std::string& error);
    // The atlas rows the set fills from the top.
    int usedRows() const { return usedRows_; }

    // The id of a known name, or kNoSprite.
    SpriteId Find(const std::string& name) const;
    // Like Find, but an unknown name gets an id of its own that draws ui/missing (the same id every time),
    // with one warning line the first time it is asked for.
    SpriteId Resolve(const std::string& name);
    const Sprite* Get(SpriteId id) const;
    // The size of a sprite in pixels (zero for an id the set does not know).
    Vector2 SizeOf(SpriteId id) const;
    int count() const { return static_cast<int>(sprites_.size()); }
    // The level whose raster is the smallest one at least `pixels` big.
    static int LevelFor(const Sprite& sprite, float pixels);
    Vector2 whiteUv() const { return whiteUv_; }

    int iconCount() const { return iconCount_; }
    double rasterizeMs() const { return rasterizeMs_; }
    double uploadMs() const { return uploadMs_; }

private:
    void Add(Sprite sprite, const AtlasPage& atlas);

    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, SpriteId> byName_;
    std::unordered_map<std::string, SpriteId> unknown_;
    SpriteId missing_ = kNoSprite;
    Vector2 whiteUv_{0, 0};
    int iconCount_ = 0;
    int usedRows_ = 0;
    double rasterizeMs_ = 0, uploadMs_ = 0;
};

}  // namespace lw
