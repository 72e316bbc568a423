#pragma once
// The named pictures the render list refers to: every SVG icon under assets/icons (rasterized with
// librsvg at start-up, white, tinted at draw time) and a few generated shapes:
//
//   ui/white        a solid square (also the texel that untextured shapes sample)
//   ui/circle       a disc with a smooth edge
//   ui/ring         a circle outline
//   ui/shadow       a soft round shadow (tint it black with some alpha) or glow
//   ui/rounded-N    a rounded square of corner radius N (8, 12, 16, 24, 32, 48) for nine-slice, slice N
//   ui/missing      what a name that matches nothing draws: a rounded outline, so the gap is visible
//
// Icons are called by their file name ("flame"; "icons/flame" works too). Icons and round shapes come
// in three sizes (128, 64 and 32 pixels); a sprite drawn small samples the nearest larger size, which
// keeps small icons smooth without mipmaps.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/RenderList.h"
#include "platform/sdl/AtlasTexture.h"

namespace lw {

class SpriteSet {
public:
    static constexpr int kIconSize = 128;
    static constexpr int kMaxLevels = 3;

    struct Sprite {
        std::string name;
        Vector2 size;    // pixels of the largest raster
        int levels = 1;  // 1..kMaxLevels, each half the size of the one before
        UvRect uv[kMaxLevels];
    };

    // Rasterizes and packs everything; false with a message when an icon cannot be read or nothing fits.
    bool Build(AtlasTexture& atlas, const std::string& iconDirectory, std::string& error);

    // The id of a known name, or kNoSprite.
    SpriteId Find(const std::string& name) const;
    // Like Find, but an unknown name gets an id of its own that draws ui/missing (the same id every time);
    // `added` tells whether the name was new.
    SpriteId Resolve(const std::string& name, bool* added = nullptr);
    const Sprite* Get(SpriteId id) const;
    int count() const { return static_cast<int>(sprites_.size()); }
    // The level whose raster is the smallest one at least `pixels` big.
    static int LevelFor(const Sprite& sprite, float pixels);
    SDL_FPoint whiteUv() const { return whiteUv_; }

    int iconCount() const { return iconCount_; }
    double rasterizeMs() const { return rasterizeMs_; }
    double uploadMs() const { return uploadMs_; }

private:
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, SpriteId> byName_;
    std::unordered_map<std::string, SpriteId> unknown_;
    SpriteId missing_ = kNoSprite;
    SDL_FPoint whiteUv_{0, 0};
    int iconCount_ = 0;
    double rasterizeMs_ = 0, uploadMs_ = 0;
};

// Generated pictures (exposed for tests).
Picture RasterizeSvg(const std::string& path, int size, std::string& error);
Picture HalfSize(const Picture& p);
Picture MakeCircle(int size);
Picture MakeRing(int size, float thickness);
Picture MakeShadow(int size);
Picture MakeRoundedSquare(int radius);
Picture MakeMissing(int size);

}  // namespace lw
