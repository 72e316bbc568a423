/*
 * Connects the browser page to the engine: canvas and window events become queued input, animation
 * frames become engine ticks followed by a draw, and messages for the player go to the page's
 * script. Create makes the renderer before it registers the callbacks, which get the platform
 * object as their user data. Run attaches the engine later, so SyncSize and OnVisibility check
 * engine_ before using it. SyncSize records the canvas's CSS size and sets its pixel size, and
 * ToOutput needs both to place pointers.
 */
#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace lw {

namespace {

// A frame that comes after a long gap (a stalled tab) counts as this long, like a hitch, not a leap.
constexpr double kLongestFrame = 0.25;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Compares the browser's key name exactly, case included, which is why both "f" and "F" are
// listed. On false, `key` is left unset, so the caller must test the result before reading it.
bool KeyFor(const char* name, Key& key) {
    struct Entry {
        const char* name;
        Key key;
    };
    static const Entry keys[] = {{"Escape", Key::Escape},
                                 {"GoBack", Key::Escape},
                                 {" ", Key::Space},
                                 {"f", Key::F},
                                 {"F", Key::F},
                                 {"Enter", Key::Enter},
                                 {"Backspace", Key::Backspace},
                                 {"ArrowLeft", Key::Left},
                                 {"ArrowRight", Key::Right},
                                 {"ArrowUp", Key::Up},
                                 {"ArrowDown", Key::Down},
                                 {"Tab", Key::Tab}};
    for (const Entry& e : keys) {
        if (std::strcmp(name, e.name) == 0) {
            key = e.key;
            return true;
        }
    }
    return false;
}

}  // namespace

// EM_ASM runs at once and UTF8ToString copies the text, so the c_str pointers need to live only
// through the call. Without a window.loopwarden object on the page, nothing is shown.
void WebPlatform::ShowMessage(const std::string& title, const std::string& text) {
    EM_ASM(
        {
            if (window.loopwarden) window.loopwarden.showMessage(UTF8ToString($0), UTF8ToString($1));
        },
        title.c_str(), text.c_str());
}

void WebPlatform::HideMessage() {
    EM_ASM({
        if (window.loopwarden) window.loopwarden.hideMessage();
    });
}

// On failure the player has already been shown a message by the time null is returned. The
// renderer has to exist before the callbacks and SyncSize, since they use renderer_ without a
// check.
std::unique_ptr<WebPlatform> WebPlatform::Create(const WebRendererOptions& options, std::string& error) {
    std::unique_ptr<WebPlatform> self(new WebPlatform());
    self->canvas_ = options.canvasSelector;
    self->renderer_ = WebGlRenderer::Create(options, error);
    if (!self->renderer_) {
        // The choice rests on the exact wording of the error; any other text gets the general
        // message below.
        if (error == "this browser has no WebGL 2") {
            ShowMessage("This browser cannot show Loopwarden",
                        "It has no WebGL 2, which the game draws with. A current Chrome, Firefox, Safari or "
                        "Edge has it; on some phones it is switched off in the browser's settings.");
        } else {
            ShowMessage("Loopwarden could not start", error);
        }
        return nullptr;
    }
    const char* canvas = self->canvas_.c_str();
    // Returning the unique_ptr moves ownership, not the object, so this raw pointer stays valid
    // for the callbacks until the destructor runs.
    WebPlatform* p = self.get();
    emscripten_set_touchstart_callback(canvas, p, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, p, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, p, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, p, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, p, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, p, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, p, EM_TRUE, OnMouse);
    // Keys are heard on the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, p, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, p, EM_TRUE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, p, EM_TRUE, OnResize);
    emscripten_set_visibilitychange_callback(p, EM_TRUE, OnVisibility);
    emscripten_set_webglcontextlost_callback(canvas, p, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, p, EM_TRUE, OnContextRestored);
    self->SyncSize();
    return self;
}

// The callbacks hold a raw pointer to this object, so they must go with it. The call removes every
// handler set through Emscripten's HTML5 API, whichever object set it.
WebPlatform::~WebPlatform() {
    emscripten_html5_remove_all_event_listeners();
}

// The pixel size is the CSS size times the device pixel ratio, rounded: 360 CSS pixels at a ratio
// of 2.625 give 945. The floor of 1 keeps ToOutput from dividing by zero when the canvas has
// collapsed.
void WebPlatform::SyncSize() {
    double w = 1, h = 1;
    emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
    cssWidth_ = std::max(w, 1.0);
    cssHeight_ = std::max(h, 1.0);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int pw = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    // Setting a canvas's size clears it even when the value is the same, and Tick comes here each
    // frame, so this is done only on a real change.
    if (pw != renderer_->width() || ph != renderer_->height()) {
        emscripten_set_canvas_element_size(canvas_.c_str(), pw, ph);
        renderer_->SetOutputSize(pw, ph);
    }
    // Kept outside the check above: the call in Create has already sized the canvas but had no
    // engine, so the call in Run must still pass the size on.
    if (engine_) Screen::SetSize(pw, ph);
}

// Scales by the actual buffer size, rounding included: with 945 pixels across 360 CSS pixels, x =
// 120 becomes 315.
Vector2 WebPlatform::ToOutput(double cssX, double cssY) const {
    return {static_cast<float>(cssX * renderer_->width() / cssWidth_),
            static_cast<float>(cssY * renderer_->height() / cssHeight_)};
}

// Maps the browser's touch identifiers to the smallest free number. With fingers 0 and 1 down,
// lifting the first lets the next touch take 0 while the other keeps 1. Only a touch start
// allocates; an unknown identifier otherwise gives -1.
int WebPlatform::FingerId(int identifier, bool allocate) {
    auto it = fingers_.find(identifier);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[identifier] = id;
    return id;
}

EM_BOOL WebPlatform::OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    auto* self = static_cast<WebPlatform*>(userData);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change; without this, a second finger landing
        // would queue another Down for the first.
        if (!t.isChanged) continue;
        const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        const int id = self->FingerId(static_cast<int>(t.identifier), down);
        if (id < 0) continue;
        const PointerPhase phase = down ? PointerPhase::Down : up ? PointerPhase::Up : PointerPhase::Move;
        Input::QueuePointer({id, phase, self->ToOutput(t.targetX, t.targetY)});
        if (up) self->fingers_.erase(static_cast<int>(t.identifier));
    }
    // Taken: the browser neither scrolls, zooms nor makes up mouse events from the touch.
    return EM_TRUE;
}

// The primary button acts as pointer 0. mouseDown_ lets Move and Up through only after a Down, so
// hovering queues nothing and a release without a press is ignored.
EM_BOOL WebPlatform::OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    auto* self = static_cast<WebPlatform*>(userData);
    if (e->button == 2 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {  // the secondary button, as a key
        Input::QueueKey({Key::SecondaryButton, type == EMSCRIPTEN_EVENT_MOUSEDOWN});
        return EM_TRUE;
    }
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // The release is watched on the whole window, so a press dragged off the canvas still ends.
    double x = e->targetX, y = e->targetY;
    // This event's target is the window, so the canvas's offset is subtracted here: clientX 500
    // with the canvas at 100 gives 400. The result can be negative or beyond the canvas.
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        double left = 0, top = 0;
        left = EM_ASM_DOUBLE(
            {
                const c = document.querySelector(UTF8ToString($0));
                return c ? c.getBoundingClientRect().left : 0;
            },
            self->canvas_.c_str());
        top = EM_ASM_DOUBLE(
            {
                const c = document.querySelector(UTF8ToString($0));
                return c ? c.getBoundingClientRect().top : 0;
            },
            self->canvas_.c_str());
        x = e->clientX - left;
        y = e->clientY - top;
    }
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (self->mouseDown_) break;
            self->mouseDown_ = true;
            Input::QueuePointer({0, PointerPhase::Down, self->ToOutput(x, y)});
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (self->mouseDown_) Input::QueuePointer({0, PointerPhase::Move, self->ToOutput(x, y)});
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!self->mouseDown_) break;
            self->mouseDown_ = false;
            Input::QueuePointer({0, PointerPhase::Up, self->ToOutput(x, y)});
            break;
        default:
            break;
    }
    return EM_TRUE;
}

// Returning true keeps the browser from acting on the key, such as Tab moving the focus; false
// leaves the key to it.
EM_BOOL WebPlatform::OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    Key key;
    // Names such as "Shift" are ASCII and longer than one byte, so they are not taken for text,
    // while a character like "é" passes by its high first bit.
    if (!KeyFor(e->key, key)) {
        // Typed characters go to the focused input field.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && Input::selectedObject() && std::strlen(e->key) > 0 &&
            static_cast<unsigned char>(e->key[0]) >= 0x20 &&
            (std::strlen(e->key) == 1 || (e->key[0] & 0x80))) {
            Input::QueueText(e->key);
            return EM_TRUE;
        }
        return EM_FALSE;
    }
    // Only the editing keys repeat while held. Repeats of other mapped keys are swallowed, so
    // holding Enter counts as one press.
    const bool repeats = key == Key::Backspace || key == Key::Left || key == Key::Right;
    if (e->repeat && !repeats) return EM_TRUE;
    Input::QueueKey({key, type == EMSCRIPTEN_EVENT_KEYDOWN});
    // Space is in the key table and so never reaches the text branch above; it is queued as text
    // here.
    if (key == Key::Space && type == EMSCRIPTEN_EVENT_KEYDOWN && Input::selectedObject())
        Input::QueueText(" ");
    return EM_TRUE;
}

EM_BOOL WebPlatform::OnResize(int, const EmscriptenUiEvent*, void* userData) {
    static_cast<WebPlatform*>(userData)->SyncSize();
    return EM_FALSE;
}

EM_BOOL WebPlatform::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    auto* self = static_cast<WebPlatform*>(userData);
    const bool hidden = e->hidden != 0;
    if (hidden == self->hidden_) return EM_FALSE;
    self->hidden_ = hidden;
    // A release made while the page is hidden may never arrive, so the drag is ended here, at (0,
    // 0) rather than its last position.
    if (hidden && self->mouseDown_) {
        Input::QueuePointer({0, PointerPhase::Up, {0, 0}});
        self->mouseDown_ = false;
    }
    if (self->engine_) self->engine_->onApplicationPause.Invoke(hidden);
    if (hidden && self->onHidden_) self->onHidden_();
    // The time away is not game time.
    self->lastTime_ = -1;
    return EM_FALSE;
}

EM_BOOL WebPlatform::OnContextLost(int, const void*, void* userData) {
    auto* self = static_cast<WebPlatform*>(userData);
    self->renderer_->ContextLost();
    Log::Warning("the browser took the graphics context away; waiting for it to come back");
    ShowMessage("Getting the graphics back",
                "The browser took the game's graphics away for a moment. "
                "Your progress is kept; the game goes on as soon as they return.");
    // Taken: the browser may give the context back.
    return EM_TRUE;
}

EM_BOOL WebPlatform::OnContextRestored(int, const void*, void* userData) {
    auto* self = static_cast<WebPlatform*>(userData);
    std::string error;
    if (self->renderer_->ContextRestored(error)) {
        Log::Info("the graphics context is back");
        HideMessage();
    } else {
        Log::Error("the graphics context came back but cannot be used: " + error);
        ShowMessage("The graphics did not come back", "Reload the page to go on; your progress is saved.");
    }
    return EM_TRUE;
}

// Returns as soon as the loop is registered, while the frames come later. The engine is kept by
// pointer and must outlive them.
void WebPlatform::Run(Engine& engine, std::function<void()> onHidden) {
    engine_ = &engine;
    onHidden_ = std::move(onHidden);
    running_ = true;
    SyncSize();
    emscripten_request_animation_frame_loop(Frame, this);
}

EM_BOOL WebPlatform::Frame(double time, void* userData) {
    return static_cast<WebPlatform*>(userData)->Tick(time) ? EM_TRUE : EM_FALSE;
}

// The result decides whether the loop goes on: false ends it, so a hidden page returns true to be
// able to resume.
bool WebPlatform::Tick(double time) {
    if (!running_ || !engine_) return false;
    if (engine_->quitRequested()) {
        running_ = false;
        return false;
    }
    if (hidden_) return true;
    // A negative lastTime_ marks the first frame or a change of visibility and counts as 1/60 s.
    // Otherwise milliseconds become seconds, and the clamp turns a 3 s gap into 0.25.
    double delta = lastTime_ < 0 ? 1.0 / 60 : (time - lastTime_) / 1000.0;
    lastTime_ = time;
    delta = std::clamp(delta, 0.0, kLongestFrame);
    // Page layout can resize the canvas without a window resize event, so the size is checked
    // before each tick.
    SyncSize();
    auto start = std::chrono::steady_clock::now();
    engine_->Tick(delta);
    stats_.logicMs = MsSince(start);
    // With the context lost the engine has still ticked; only drawing and the frame count are
    // skipped.
    if (renderer_->contextLost()) return true;
    renderer_->Draw(RenderSystem::list());
    stats_.drawMs = renderer_->stats().drawMs;
    if (stats_.frames++ == 0) {
        stats_.firstFrameAt = emscripten_get_now();
        EM_ASM(
            {
                if (window.loopwarden) window.loopwarden.firstFrame($0);
            },
            stats_.firstFrameAt);
    }
    return true;
}

}  // namespace lw
