#pragma once
// The desktop window: an SDL2 window (portrait, resizable, HiDPI aware) with its renderer, the frame
// loop, and the translation of SDL's events into the engine's input. Mouse and touch become pointer
// events in output pixels (the drawable size, which on HiDPI screens is larger than the window size);
// keys and gamepad buttons become keys; F11 (fullscreen) and F12 (screenshot) are handled here.
// Minimising the window (or the system sending the app to the background) pauses the frame loop and
// tells the engine through onApplicationPause.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlRenderer.h"

namespace lw {

class Engine;

struct WindowOptions {
    int width = 540;  // window size in screen units (points on HiDPI screens)
    int height = 960;
    bool hidden = false;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Loopwarden";
    // After `frames` frames (when > 0) the loop writes `screenshotFile` (when set) and quits.
    int frames = -1;
    std::string screenshotFile;
    std::string iconDirectory;    // empty: the game's assets/icons
    std::string prebuiltSprites;  // the build's sprite set, when there is one (RendererOptions)
    bool coverageAtlas = true;    // RendererOptions
};

class SdlPlatform {
public:
    // Opens the window and its renderer; null with a message when there is no display or no renderer.
    static std::unique_ptr<SdlPlatform> Create(const WindowOptions& options, std::string& error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // The frame loop: events, Engine::Tick with the real time passed, drawing, presenting, pacing (vsync,
    // or Time::targetFrameRate when set; 60 frames a second when neither). Returns when the engine quits
    // or after options.frames frames; 0, or 1 when the requested screenshot could not be written.
    int Run(Engine& engine);

    // What each frame draws; by default RenderSystem::list().
    void SetFrameSource(std::function<const RenderList&()> source) { source_ = std::move(source); }

    // Draws the current frame again and writes it as a PNG (nothing is presented).
    bool Screenshot(const std::string& path, std::string* error = nullptr);
    // A file name for a screenshot in the current folder: loopwarden-YYYYMMDD-HHMMSS[-N].png.
    static std::string TimestampedScreenshotName();

    void ToggleFullscreen();
    // Text input for a focused input field (on by default on the desktop).
    void SetTextInput(bool on);

    // Moves the queued SDL events into the engine (public for tests that drive events by hand).
    void PumpEvents(Engine& engine);

    SdlRenderer& renderer() { return *renderer_; }
    SdlHaptics& haptics() { return haptics_; }
    SDL_Window* window() const { return window_; }
    bool paused() const { return paused_; }
    uint64_t framesDrawn() const { return framesDrawn_; }

private:
    SdlPlatform() = default;
    void HandleEvent(Engine& engine, const SDL_Event& e);
    void SetPaused(Engine& engine, bool paused);
    void SyncScreenSize();
    Vector2 WindowToOutput(float x, float y) const;
    int FingerId(SDL_FingerID finger, bool allocate);
    void OpenController(int joystickIndex);
    void Pace(Engine& engine, Uint64& deadline);
    const RenderList& CurrentList();

    bool ownsSdl_ = false;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlHaptics haptics_;
    WindowOptions options_;
    std::function<const RenderList&()> source_;
    RenderList empty_;

    bool paused_ = false;
    bool mouseDown_ = false;
    std::unordered_map<SDL_FingerID, int> fingers_;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::string pendingScreenshot_;
    uint64_t framesDrawn_ = 0;
    SDL_Point screenSize_{0, 0};
    Engine* sizedEngine_ = nullptr;  // the engine last told the size
};

}  // namespace lw
