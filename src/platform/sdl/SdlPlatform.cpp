/*
 * Runs the game in an SDL window: Create brings up SDL, the window and the renderer, and Run
 * repeats events, engine tick, drawing, presenting and pacing until the engine quits. HandleEvent
 * turns SDL events into calls on Input, with pointer positions scaled to output pixels by the size
 * that SyncScreenSize last stored. Pausing is a flag set by window and app events; while it is
 * set, Run only waits for events. Screenshots asked for by key are noted during event handling and
 * written later in the frame, once there is a drawn picture to save.
 */
#include "platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/HapticDevice.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace lw {

namespace {

// A quarter of the default 540 by 960 window, so the smallest window keeps the same 9:16 shape.
constexpr int kMinimumWidth = 135;
constexpr int kMinimumHeight = 240;
constexpr int kFallbackFrameRate = 60;

// Returns false for a key the game does not use and leaves `key` unset, so callers must test the
// result before reading it.
bool KeyFor(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's back button
            key = Key::Escape;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_f:
            key = Key::F;
            return true;
        case SDLK_F9:
            key = Key::F9;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        default:
            return false;
    }
}

// The gamepad overload, chosen by the argument's type: a Uint8 button lands here, an SDL_Keycode
// in the one above. Several buttons may share one key, as B, Start and Back all give Escape.
bool KeyFor(Uint8 button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::Space;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
            key = Key::Escape;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            key = Key::F;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            key = Key::Enter;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            key = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            key = Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Each resource is stored in `self` as soon as it exists, so an early return of null lets the
// destructor release whatever was already made.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlPlatform> self(new SdlPlatform());
    self->options_ = options;
    // Touch is handled as touch; the mouse events SDL would make up from it would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The same in the other direction: a mouse click must not also arrive as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Draw at the display's real resolution on Windows too (macOS and Wayland go by ALLOW_HIGHDPI).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // If video is already running, it is used as it is and ownsSdl_ stays false, so the destructor
    // will not shut SDL down under whoever started it.
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window (no display?): ") + SDL_GetError();
            return nullptr;
        }
        self->ownsSdl_ = true;
    }
    // Controllers and rumble are a convenience: without them the game still runs.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("no gamepads: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
        Log::Info(std::string("no haptic devices: ") + SDL_GetError());

    // The renderer draws in painter's order and never tests depth: a depth or stencil buffer would only
    // cost memory, and on Mesa's software rasterizer it also keeps rectangles off its fast path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // GL attributes count only for windows created after they are set, so both must come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // High DPI lets the output have more pixels than the window has units, which is why mouse
    // positions go through WindowToOutput.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    self->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!self->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(self->window_, kMinimumWidth, kMinimumHeight);

    RendererOptions ro;
    ro.vsync = options.vsync;
    ro.iconDirectory = options.iconDirectory;
    ro.prebuiltSprites = options.prebuiltSprites;
    ro.coverageAtlas = options.coverageAtlas;
    self->renderer_ = SdlRenderer::Create(self->window_, ro, error);
    if (!self->renderer_) return nullptr;
    const auto& st = self->renderer_->stats();
    // Rounds to the nearest whole millisecond: 12.6 is logged as 13 ms.
    auto ms = [](double v) { return std::to_string(static_cast<int>(v + 0.5)) + " ms"; };
    Log::Info("window: " + self->renderer_->driverName() + " renderer ready in " + ms(st.startupMs) +
              " (context " + ms(st.contextMs) + ", " + std::to_string(st.icons) +
              (st.prebuilt ? " icons from the build's set in " : " icons rasterized in ") +
              ms(st.rasterizeMs) + ", atlas upload " + ms(st.uploadMs) + ", fonts " + ms(st.fontMs) + ")");

    // Needs the haptic subsystem started above; if that failed, this call does nothing.
    self->haptics_.OpenDeviceMotor();
    // Must follow the renderer's creation, since the size is read from the renderer's output.
    self->SyncScreenSize();
    SDL_StartTextInput();
    return self;
}

// The order matters: haptics lets go of the controller pointers before they are closed, the
// renderer goes before its window, and SDL shuts down last. The haptics_ member is destroyed after
// this body, when SDL may be gone, but by then its Close finds nothing left to release.
SdlPlatform::~SdlPlatform() {
    haptics_.Close();
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    controllers_.clear();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (ownsSdl_) SDL_Quit();
}

// A source set by the caller wins, even when an engine exists. The fallback is a member because
// the result is a reference and must outlive the call.
const RenderList& SdlPlatform::CurrentList() {
    if (source_) return source_();
    return Engine::TryGet() ? RenderSystem::list() : empty_;
}

int SdlPlatform::Run(Engine& engine) {
    SyncScreenSize();
    // The game's haptic feedback reaches this window's motors while the loop runs.
    HapticDeviceSlot& hapticSlot = engine.Service<HapticDeviceSlot>();
    // The slot holds a plain pointer into this object, so it is cleared again after the loop;
    // otherwise the engine could keep it after the window is gone.
    hapticSlot.device = &haptics_;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 deadline = 0;
    int frames = 0;
    int result = 0;
    while (!engine.quitRequested()) {
        PumpEvents(engine);
        // A quit that came with the events ends the loop here, without one more tick and draw.
        if (engine.quitRequested()) break;
        if (paused_) {
            // Nothing runs in the background; wake up for the event that brings the window back.
            SDL_WaitEventTimeout(nullptr, 250);
            // Time spent paused must not reach the game as one huge delta, so the clock restarts
            // here. The zero deadline makes Pace begin a new schedule as well.
            last = SDL_GetPerformanceCounter();
            deadline = 0;
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double delta = static_cast<double>(now - last) / frequency;
        last = now;
        engine.Tick(delta);
        haptics_.Update(delta);
        // Typed text is wanted only while an input field has the focus (a phone shows its keyboard).
        SetTextInput(Input::selectedObject() != nullptr);

        renderer_->Draw(CurrentList());
        ++framesDrawn_;
        ++frames;
        // Saved after Draw and before Present, because SDL does not promise that the back buffer
        // keeps its picture once it has been presented. A failure here is only logged and does not
        // change the result of Run.
        if (!pendingScreenshot_.empty()) {
            std::string error;
            if (renderer_->SavePng(pendingScreenshot_, error)) {
                Log::Info("screenshot written to " + pendingScreenshot_);
            } else {
                Log::Error(error);
            }
            pendingScreenshot_.clear();
        }
        // `frames` counts the frames of this Run, while framesDrawn_ goes on across runs. Paused
        // turns of the loop count in neither. With the default of -1, or with 0, there is no last
        // frame.
        const bool lastFrame = options_.frames > 0 && frames >= options_.frames;
        if (lastFrame && !options_.screenshotFile.empty()) {
            std::string error;
            if (!renderer_->SavePng(options_.screenshotFile, error)) {
                Log::Error(error);
                result = 1;
            }
        }
        renderer_->Present();
        // True once in the platform's life, so a second Run does not log it again.
        if (framesDrawn_ == 1) {
            // On the system's monotonic clock, so that a start-up benchmark can set it against the launch.
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            char stamp[64];
            std::snprintf(stamp, sizeof stamp, "%.6f", now);
            Log::Info(std::string("window: first frame shown at ") + stamp + " s (monotonic clock)");
        }
        // The last frame is still presented, but leaves before Pace, as there is no next frame to
        // wait for.
        if (lastFrame) {
            engine.Quit();
            break;
        }
        Pace(engine, deadline);
    }
    hapticSlot.device = nullptr;
    return result;
}

// Waits until the next frame is due. A positive target rate is used even with vsync on; without
// one, vsync alone sets the pace, and with neither the fallback rate applies. `deadline` belongs
// to Run and carries the schedule from frame to frame, with zero meaning that none has begun.
void SdlPlatform::Pace(Engine& engine, Uint64& deadline) {
    int fps = engine.time().targetFrameRate;
    if (fps <= 0) {
        if (renderer_->vsync()) return;  // presenting waits for the display
        fps = kFallbackFrameRate;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    // Length of a frame in counter ticks: with a counter of 1,000,000,000 ticks a second and 60
    // fps, 16,666,666.
    const Uint64 period = frequency / static_cast<Uint64>(fps);
    Uint64 now = SDL_GetPerformanceCounter();
    // A frame that ran long starts a new schedule instead of rushing the next ones to catch up.
    if (deadline == 0 || now > deadline + period) deadline = now;
    // Counted from the previous deadline and not from now, so small oversleeps do not add up.
    deadline += period;
    while ((now = SDL_GetPerformanceCounter()) < deadline) {
        // SDL_Delay may sleep longer than asked, so the wait stops short and is measured again.
        // With 5.4 ms left, ms is 5 and it sleeps 4; below 2 ms it passes 0 and keeps checking the
        // counter until the deadline.
        Uint64 ms = (deadline - now) * 1000 / frequency;
        SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
    }
}

// Stores the output size in pixels and passes it on when the size or the current engine has
// changed. If SDL cannot tell the size, the last known one stays in use.
void SdlPlatform::SyncScreenSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h) != 0) return;
    Engine* engine = Engine::TryGet();
    if (w == screenSize_.x && h == screenSize_.y && engine == sizedEngine_) return;
    screenSize_ = {w, h};
    // Each engine keeps its own screen; a new one (a test's) is told the size too.
    sizedEngine_ = engine;
    if (engine) Screen::SetSize(w, h);
}

// Scales window units to output pixels. In a window 540 wide with an output 1080 wide, x = 270
// becomes 540. The max guards the division against a window size of zero.
Vector2 SdlPlatform::WindowToOutput(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {x * static_cast<float>(screenSize_.x) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(screenSize_.y) / static_cast<float>(std::max(wh, 1))};
}

// Gives each finger on the screen a small pointer number that it keeps until it lifts. With
// fingers 0 and 1 down, lifting the first frees 0 for the next touch while the other stays 1. An
// unknown finger gets -1 unless `allocate` is set.
int SdlPlatform::FingerId(SDL_FingerID finger, bool allocate) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest free number, so that one finger alone is pointer 0 like the mouse.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

// The index is only a position in SDL's current device list and can change as devices come and go,
// so the controller is stored under its instance id, which stays the same while it is connected.
void SdlPlatform::OpenController(int joystickIndex) {
    if (!SDL_IsGameController(joystickIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(joystickIndex);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // Opening a controller that is already open returns the same one with its reference count
    // raised; the close gives that extra reference back and leaves the first in place.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    controllers_[id] = c;
    haptics_.AddController(c);
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

// The size is synced before the events so that their positions are scaled by the current one, and
// again afterwards because the events may have resized the window.
void SdlPlatform::PumpEvents(Engine& engine) {
    SyncScreenSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(engine, e);
    SyncScreenSize();
}

// Listeners hear only of real changes: several events can report the same pause, and the repeats
// stop here.
void SdlPlatform::SetPaused(Engine& engine, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine.onApplicationPause.Invoke(paused);
}

void SdlPlatform::HandleEvent(Engine& engine, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        // Both events of one move to the background arrive here; the second finds the pause
        // already set.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetPaused(engine, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(engine, false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // A window hidden by its options is meant to run unseen; pausing it would stop
                    // the loop from ever reaching its frame limit.
                    if (!options_.hidden) SetPaused(engine, true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetPaused(engine, false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A press that never sees its release would hold a button down for good.
                    if (mouseDown_) {
                        // The event carries no position, so the release is queued where SDL last
                        // saw the mouse. Clearing mouseDown_ makes a real release that comes later
                        // be ignored.
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        Input::QueuePointer({0, PointerPhase::Up, WindowToOutput(float(x), float(y))});
                        mouseDown_ = false;
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes up from touch are dropped here too, since the finger
            // events already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_RIGHT) {  // the secondary pointer button, as a key
                Input::QueueKey({Key::SecondaryButton, e.type == SDL_MOUSEBUTTONDOWN});
                break;
            }
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // Drops a press while already down and a release while already up, so the engine sees
            // strict pairs of Down and Up.
            if ((e.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            Input::QueuePointer({0, mouseDown_ ? PointerPhase::Down : PointerPhase::Up,
                                 WindowToOutput(float(e.button.x), float(e.button.y))});
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the button is held; hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            Input::QueuePointer(
                {0, PointerPhase::Move, WindowToOutput(float(e.motion.x), float(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch going down may claim a number. A move or lift from a finger that was
            // never seen going down gives -1 and is dropped.
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // Touch positions are fractions of the window.
            Vector2 p{e.tfinger.x * static_cast<float>(screenSize_.x),
                      e.tfinger.y * static_cast<float>(screenSize_.y)};
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            Input::QueuePointer({id, phase, p});
            // Freed only after the Up has been queued with the number, so the next touch can take
            // it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode code = e.key.keysym.sym;
            // These two keys are used up here on press, release and repeat, and do not reach the
            // engine. Holding one acts once.
            if (code == SDLK_F11 || code == SDLK_F12) {
                if (down && !e.key.repeat) {
                    if (code == SDLK_F11) ToggleFullscreen();
                    // Only the name is stored; Run writes the file after drawing its next frame.
                    if (code == SDLK_F12) pendingScreenshot_ = TimestampedScreenshotName();
                }
                break;
            }
            Key key;
            if (!KeyFor(code, key)) break;
            // Held editing keys repeat; everything else is one press.
            bool repeats = key == Key::Backspace || key == Key::Left || key == Key::Right;
            // A held Backspace, Left or Right queues further presses with no release between them;
            // for other keys the repeats are dropped.
            if (e.key.repeat && !repeats) break;
            Input::QueueKey({key, down});
            break;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, whereas in the removal event below it is an instance
            // id, the key of controllers_.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                // Haptics must drop the pointer before the controller is closed, or the next pulse
                // would go to a closed one.
                haptics_.RemoveController(it->second);
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key key;
            if (KeyFor(e.cbutton.button, key)) Input::QueueKey({key, e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        }
        default:
            break;
    }
}

void SdlPlatform::ToggleFullscreen() {
    // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts as
    // full and switches back to a window.
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Run calls this every frame, so it returns early when the state already matches; SDL is called
// only on a change.
void SdlPlatform::SetTextInput(bool on) {
    if ((SDL_IsTextInputActive() == SDL_TRUE) == on) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Works outside the frame loop as well, since it draws for itself. A failure is always logged, and
// `error` may be null when the caller needs only the result.
bool SdlPlatform::Screenshot(const std::string& path, std::string* error) {
    renderer_->Draw(CurrentList());
    std::string message;
    bool ok = renderer_->SavePng(path, message);
    if (!ok) {
        Log::Error(message);
        if (error) *error = message;
    }
    return ok;
}

// Uses local time to the second. If that name is taken, numbering starts at 2: the second file of
// the same second ends in -2.png, the third in -3.png.
std::string SdlPlatform::TimestampedScreenshotName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = std::string("loopwarden-") + stamp;
    std::string name = base + ".png";
    std::error_code ec;
    // With the error code, a failed check counts as not existing, so the loop ends instead of
    // throwing.
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace lw
