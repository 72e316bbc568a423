#pragma once
// Draws a RenderList through SDL's renderer: the reference canvas scaled to fit the output and centred,
// with bars around it. Pictures (icons, generated shapes, glyphs) all live in one atlas, so the frame
// goes out as a few SDL_RenderGeometry batches: they break at clip changes, at backdrops, and where a
// large flat shape is cheaper drawn without a texture. Nothing is uploaded per frame except glyphs seen
// for the first time.
//
// For a blurring backdrop, what lies under it is drawn off-screen at half size, blurred and kept; while
// that part of the list stays the same (the world is paused under a pop-up), later frames reuse the
// blurred picture and draw only what is on top. Everything else draws straight into the window.
//
// Also the backend the engine asks for sprite ids, sprite sizes and text sizes.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "platform/draw/BatchPainter.h"
#include "platform/draw/GeometryBatch.h"
#include "platform/draw/SpriteSet.h"
#include "platform/draw/TextRenderer.h"
#include "platform/sdl/AtlasTexture.h"

namespace lw {

struct RendererOptions {
    bool vsync = true;
    std::string iconDirectory;  // empty: the game's assets/icons
    // A folder with the sprite set the build made (loopwarden-atlas: atlas.json and atlas.alpha). When it
    // holds a set newer than every icon of iconDirectory the renderer takes it instead of rasterizing the
    // icons; otherwise (or when empty) it rasterizes them.
    std::string prebuiltSprites;
    // The atlas keeps coverage alone, one byte a pixel, where the renderer allows it (false: four bytes
    // a pixel everywhere; the same picture).
    bool coverageAtlas = true;
};

class SdlRenderer : public RenderBackendInfo, private BatchTarget {
public:
    // The colour of the bars beside (or above and below) the canvas.
    static constexpr Color kBarColor = Color::Rgb(0x0A0D18);

    // An accelerated renderer when there is one (SDL_RENDER_DRIVER picks another), else the software one.
    // Null with a message when the window has no renderer, the fonts are missing or an icon is broken.
    static std::unique_ptr<SdlRenderer> Create(SDL_Window* window, const RendererOptions& options,
                                               std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // RenderBackendInfo
    SpriteId SpriteByName(const std::string& name) override;
    Vector2 SpriteSize(SpriteId id) override;
    Vector2 MeasureText(const std::string& utf8, float fontSize, bool bold) override;

    // Draws the list into the back buffer; Present() shows it. Screenshots read between the two.
    void Draw(const RenderList& list);
    void Present();
    // Writes what the back buffer holds now as a PNG.
    bool SavePng(const std::string& path, std::string& error);

    // Output size in pixels (the drawable size, larger than the window size on HiDPI screens).
    SDL_Point outputSize() const { return output_; }
    // Where the canvas sits in the output, and output pixels per canvas pixel.
    Rect canvasViewport() const { return viewport_; }
    float scale() const { return scale_; }

    struct Stats {
        double startupMs = 0;    // the whole of Create
        double contextMs = 0;    // SDL_CreateRenderer (the graphics context)
        double rasterizeMs = 0;  // icons and shapes
        double uploadMs = 0;     // the atlas upload
        double fontMs = 0;       // finding and opening the fonts
        int icons = 0;
        bool prebuilt = false;  // the sprites came from the build's set, not rasterized at start
        // 1: the atlas holds coverage alone; 4: ARGB
        int atlasBytesPerPixel = 0;
        int atlasSize = 0;
        double drawMs = 0;        // building and queueing the last frame (the CPU side of Draw)
        int drawCalls = 0;        // of the last frame
        int vertices = 0;         // of the last frame
        int glyphs = 0;           // in the atlas now
        int glyphResets = 0;      // times the glyph space filled up
        bool blurReused = false;  // the last frame showed the kept blur of an unchanged world
    };
    const Stats& stats() const { return stats_; }
    std::string driverName() const;
    bool vsync() const { return vsync_; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    SdlRenderer() = default;
    void UpdateOutput();
    // Takes the build's sprite set from `folder` into the atlas when it is there and newer than every icon
    // of `icons`; false (nothing changed) otherwise, with the reason in `why` when it was there but unfit.
    bool AdoptPrebuiltSprites(const std::string& folder, const std::string& icons, std::string& why);
    // BatchTarget
    void Submit(const GeometryBatch& batch, bool textured) override;
    void SubmitOpaque(const GeometryBatch& batch) override;
    // The batch's triangles with the blend mode in force (the atlas's own when textured).
    void DrawGeometry(const GeometryBatch& batch, bool textured);
    void SetClip(const PixelClip& clip) override;
    void BlurBelow(float radiusPixels) override;
    // Clears the target (when bars show) and draws the list's background; null list: only the bars.
    void BeginCanvas(const RenderList* list, SDL_Point target);
    void DrawUnderBackdrop(const RenderList& list, size_t end);
    void Paint(const RenderList& list, size_t begin, size_t end);
    void ShowBlurred(Color dim);
    uint64_t HashPrefix(const RenderList& list, size_t end) const;
    // Blurs the picture in levels_[0] (half size) in place; `inFrame`: take it from the frame target first
    // and put the result back there.
    void Blur(float radiusPixels, bool inFrame);
    SDL_Texture* MakeTarget(int w, int h);
    bool EnsureTargets(bool withFrame);
    void DropTargets();

    // SDL_ttf counts its users; fonts must close before the last one leaves, so this comes first.
    struct TtfUser {
        bool ok;
        TtfUser();
        ~TtfUser();
    };
    TtfUser ttf_;
    SDL_Renderer* renderer_ = nullptr;
    AtlasTexture atlas_;
    SpriteSet sprites_;
    TextRenderer text_;
    BatchPainter painter_{sprites_, text_, atlas_.page()};
    Stats stats_;
    bool vsync_ = false;
    bool software_ = false;  // SDL's own rasterizer

    SDL_Point output_{0, 0};
    Rect viewport_;
    SDL_Rect viewportPixels_{0, 0, 0, 0};
    float scale_ = 1;

    // Off-screen targets for the backdrop blur: the frame, then halves of the canvas down to 1/32.
    SDL_Texture* frame_ = nullptr;
    std::vector<SDL_Texture*> levels_;
    std::vector<SDL_Texture*> scratch_;
    SDL_Point targetsFor_{0, 0};
    bool drawingToTarget_ = false;
    uint64_t blurHash_ = 0;
    bool blurCached_ = false;
};

}  // namespace lw
