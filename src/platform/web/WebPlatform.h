#pragma once
// The game in a browser page: a canvas that fills the page (portrait, at the device's pixel ratio), the
// frame loop on the browser's animation frames, and the page's touch, mouse and keyboard events as the
// engine's pointers and keys (the same translation as the desktop window: mouse and the first finger are
// pointer 0, further fingers take the lowest free number).
//
// A hidden page (another tab, the phone's home screen) pauses the loop and tells the engine through
// onApplicationPause; the store is flushed then, since a hidden page may be closed without notice.
// Problems the player must know about (no WebGL 2, a lost graphics context that does not come back, the
// storage refusing writes) are shown on the page itself, never as a silent black canvas.

#include <emscripten/html5.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderList.h"
#include "platform/web/WebGlRenderer.h"

namespace lw {

class Engine;

class WebPlatform {
public:
    // Makes the renderer on the page's canvas; null with a message (already shown on the page) when the
    // browser cannot show the game.
    static std::unique_ptr<WebPlatform> Create(const WebRendererOptions& options, std::string& error);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Starts the frame loop; it runs until the engine quits. `onHidden` runs when the page is hidden.
    void Run(Engine& engine, std::function<void()> onHidden);

    WebGlRenderer& renderer() { return *renderer_; }

    // What the page shows over the canvas: a message with a title, or nothing.
    static void ShowMessage(const std::string& title, const std::string& text);
    static void HideMessage();

    struct FrameStats {
        double logicMs = 0;       // Engine::Tick of the last frame
        double drawMs = 0;        // the renderer's Draw of the last frame
        uint64_t frames = 0;      // frames drawn
        double firstFrameAt = 0;  // page time (ms) when the first frame was shown
    };
    const FrameStats& frameStats() const { return stats_; }

private:
    WebPlatform() = default;
    static EM_BOOL Frame(double time, void* self);
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL OnContextLost(int type, const void* reserved, void* self);
    static EM_BOOL OnContextRestored(int type, const void* reserved, void* self);
    bool Tick(double time);
    void SyncSize();
    // CSS pixels of the canvas to drawing-buffer pixels.
    Vector2 ToOutput(double cssX, double cssY) const;
    int FingerId(int identifier, bool allocate);

    std::unique_ptr<WebGlRenderer> renderer_;
    std::string canvas_;
    Engine* engine_ = nullptr;
    std::function<void()> onHidden_;
    double lastTime_ = -1;
    bool hidden_ = false;
    bool mouseDown_ = false;
    bool running_ = false;
    double cssWidth_ = 1, cssHeight_ = 1;
    std::unordered_map<int, int> fingers_;
    FrameStats stats_;
};

}  // namespace lw
