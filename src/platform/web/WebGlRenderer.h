#pragma once
// Draws a RenderList into the page's canvas through WebGL 2, with the same batches as the desktop
// renderer (platform/draw/BatchPainter.h) and the same atlas: the sprite set made at build time (an
// image the page decodes, and its index) on top, glyphs rasterized by stb_truetype below as text needs them.
// The whole frame samples one texture, so it goes out as a few draw calls that break only at clip changes and
// at backdrops.
//
// A blurring backdrop at the top level draws what lies under it into a half-size framebuffer, blurs it
// there (two passes of a small Gaussian per step) and keeps it: while that part of the list stays the
// same (the world is paused under a pop-up), later frames show the kept picture and draw only what is on
// top. A backdrop inside a clip blurs what the canvas holds by then, within its clip, as the desktop does.
//
// A lost context (the browser may take it back at any time) is recreated when the browser gives it
// back: textures and buffers are made again from what is kept in memory, glyphs are rasterized anew.

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "platform/draw/AtlasPage.h"
#include "platform/draw/BatchPainter.h"
#include "platform/draw/SpriteSet.h"
#include "platform/draw/TextRenderer.h"

namespace lw {

struct WebRendererOptions {
    std::string canvasSelector = "#canvas";
    std::string atlasIndex = "/web/atlas.json";
};

class WebGlRenderer : public RenderBackendInfo, private BatchTarget {
public:
    static constexpr Color kBarColor = Color::Rgb(0x0A0D18);

    // Makes the WebGL 2 context on the canvas and loads the atlas and fonts; null with a message when
    // the browser has no WebGL 2 or a file is missing.
    static std::unique_ptr<WebGlRenderer> Create(const WebRendererOptions& options, std::string& error);
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // RenderBackendInfo
    SpriteId SpriteByName(const std::string& name) override;
    Vector2 SpriteSize(SpriteId id) override;
    Vector2 MeasureText(const std::string& utf8, float fontSize, bool bold) override;

    // Draws the list at the canvas's current drawing-buffer size (nothing while the context is lost).
    void Draw(const RenderList& list);
    // The drawing buffer's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    void SetOutputSize(int width, int height);

    // The browser took the context away / gave it back.
    void ContextLost();
    bool ContextRestored(std::string& error);
    bool contextLost() const { return lost_; }

    struct Stats {
        double startupMs = 0;
        double drawMs = 0;  // CPU time of the last Draw (batching and submission)
        int drawCalls = 0;
        int vertices = 0;
        int glyphs = 0;
        bool blurReused = false;  // the last frame showed the kept blur of an unchanged world
    };
    const Stats& stats() const { return stats_; }

private:
    WebGlRenderer() = default;
    bool MakeResources(std::string& error);
    void DropResources();
    void UpdateViewport();
    // BatchTarget
    void Submit(const GeometryBatch& batch, bool textured) override;
    void SetClip(const PixelClip& clip) override;
    void BlurBelow(float radiusPixels) override;

    void BeginTarget(GLuint framebuffer, int w, int h);
    void Background(const RenderList& list);
    bool EnsureBlurTargets();
    struct Target {
        GLuint framebuffer = 0, texture = 0;
        int w = 0, h = 0;
    };
    // One pass of the blur shader from `from` into framebuffer `to` (w x h), sampling `step` texels
    // apart, over `where` in the target's pixels.
    void BlurPass(const Target& from, GLuint to, int w, int h, Vector2 step, const Rect& where, Color tint);
    // Blurs the picture in the first blur target in place by about `radiusPixels` of its own pixels.
    void Blur(float radiusPixels);
    // The blurred picture into the canvas, dimmed by the backdrop's colour; drawing goes on in the canvas.
    void ShowBlurred(Color dim);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    WebRendererOptions options_;
    AtlasPage atlas_;
    SpriteSet sprites_;
    TextRenderer text_;
    BatchPainter painter_{sprites_, text_, atlas_};
    int atlasRows_ = 0;
    int atlasSize_ = 2048;

    GLuint program_ = 0, blurProgram_ = 0;
    GLint screenUniform_ = -1, texturedUniform_ = -1;
    GLint blurStepUniform_ = -1, blurScreenUniform_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLuint atlasTexture_ = 0;
    Target blur_[2];
    uint64_t blurHash_ = 0;          // what the kept blur in blur_[0] was drawn from
    bool blurCached_ = false;        // blur_[0] holds a blurred world
    bool blurInPlace_ = false;       // this frame's backdrop blurs inside a clip (BlurBelow)
    int targetW_ = 0, targetH_ = 0;  // size of the target being drawn into

    int width_ = 1, height_ = 1;
    Rect viewport_;
    PixelClip viewportPixels_;
    float scale_ = 1;
    bool lost_ = false;
    Stats stats_;
};

}  // namespace lw
