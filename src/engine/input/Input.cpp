/*
 * Collects raw pointer, key and text events in queues and turns them into one frame's state in
 * State::BeginFrame, which runs as a frame hook. Keys are applied first, then each pointer event
 * is hit-tested and sent to handlers found by walking up from the hit object. The press, drag and
 * hover targets of each pointer are kept in its PointerEventData between events. The static Input
 * methods only add to the queues, read or set the shared State, or run hit tests on the spot.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerEngine.h"
#include "engine/input/Collider.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace lw {

namespace {

// What is remembered about one pointer id between events. Until `seen` is set there is no earlier
// position to subtract, so the first event reports a zero delta.
struct Pointer {
    int id = 0;
    bool seen = false;
    PointerEventData data;
};

// A null object means nothing was hit; `point` is filled in only when `world` is true.
struct Hit {
    GameObject* object = nullptr;
    bool world = false;
    Vector3 point;
};

struct State {
    State() {
        // The hook captures this, so the State must stay at its address for as long as the hook
        // can run.
        Engine::Get().AddFrameHook(FrameStage::BeginFrame, [this] { BeginFrame(); });
    }
    void BeginFrame();
    void ProcessPointer(const PointerEvent& e);
    void ProcessKey(const KeyEvent& e);
    Pointer& PointerFor(int id);
    void UpdateHover(PointerEventData& d, GameObject* over);

    // Each queue is swapped with its work vector before processing, so a handler that queues an
    // event does not grow the vector being looped over.
    std::vector<PointerEvent> pointerQueue, pointerWork;
    std::vector<KeyEvent> keyQueue, keyWork;
    std::string textQueue;

    bool pointerDown = false, pointerUp = false;
    // Number of pointers now down; unlike the two flags above it carries over from frame to frame.
    int held = 0;
    Vector2 position, screenPosition, delta, screenDelta;
    bool keyDown[kKeyCount] = {}, keyHeld[kKeyCount] = {}, keyUp[kKeyCount] = {};
    std::string text;
    Ref<GameObject> selected;
    std::vector<Pointer> pointers;
};

State& S() {
    return PerEngine<State>::Get();
}

// The nearest object from `go` up that has a running component implementing I.
template <class I>
GameObject* HandlerOf(GameObject* go) {
    // The dynamic_cast goes sideways from Component to the interface, so a handler must derive
    // from both.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    return nullptr;
}

// Calls every running component of `go` that implements I. Handlers may destroy or disable what comes
// after them, so the list is taken first and each entry checked again before its call.
template <class I, class F>
bool Execute(GameObject* go, F&& call) {
    if (!go) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

// An object counts as being under itself; a null on either side gives false.
bool IsUnder(GameObject* child, GameObject* ancestor) {
    return child && ancestor && child->transform().IsChildOf(&ancestor->transform());
}

// Any interface hit ends the search, even if no handler exists above it, so the interface shields
// the world behind it.
Hit RaycastAt(Vector2 canvas) {
    Hit h;
    if (Graphic* g = UiTree::Raycast(canvas)) {
        h.object = &g->gameObject();
        return h;
    }
    if (RaycastHit w = Input::RaycastWorld(canvas)) {
        h.object = &w.collider->gameObject();
        h.world = true;
        h.point = w.point;
    }
    return h;
}

// The reference is valid until a new id makes the vector grow. Handlers can only queue events, so
// that cannot happen while one is being processed.
Pointer& State::PointerFor(int id) {
    for (Pointer& p : pointers)
        if (p.id == id) return p;
    pointers.emplace_back();
    pointers.back().id = id;
    pointers.back().data.pointerId = id;
    return pointers.back();
}

// Moving from button A to button B in the same panel sends exit to A and enter to B, and nothing
// to the panel. A null `over` sends exit all the way up to the root.
void State::UpdateHover(PointerEventData& d, GameObject* over) {
    GameObject* old = d.pointerEnter.get();
    if (old == over) return;
    // Leave the old chain up to the first object shared with the new one, then enter the new chain.
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent()) {
        if (over && over->transform().IsChildOf(t)) break;
        Execute<IPointerExitHandler>(&t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Set between the two loops: exit handlers still see the old object here, enter handlers the
    // new one.
    d.pointerEnter = over;
    for (Transform* t = over ? &over->transform() : nullptr; t; t = t->parent()) {
        if (old && old->transform().IsChildOf(t)) break;
        Execute<IPointerEnterHandler>(&t->gameObject(),
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void State::ProcessPointer(const PointerEvent& e) {
    Vector2 canvas = Screen::ScreenToCanvas(e.position);
    Pointer& p = PointerFor(e.id);
    PointerEventData& d = p.data;
    d.delta = p.seen ? canvas - d.position : Vector2{};
    d.screenDelta = p.seen ? e.position - d.screenPosition : Vector2{};
    d.position = canvas;
    d.screenPosition = e.position;
    p.seen = true;
    position = canvas;
    screenPosition = e.position;
    // Summed over all events and pointers of the frame, while d.delta covers just this event.
    delta += d.delta;
    screenDelta += d.screenDelta;

    PointerPhase phase = e.phase;
    // Treating unpaired events as moves keeps `held` in step with the pointers that are really
    // down.
    if (phase == PointerPhase::Down && d.pressed) phase = PointerPhase::Move;  // a repeated press
    if (phase == PointerPhase::Up && !d.pressed) phase = PointerPhase::Move;   // a release without a press

    Hit hit = RaycastAt(canvas);
    d.worldHit = hit.world;
    d.worldPosition = hit.point;

    switch (phase) {
        case PointerPhase::Down: {
            pointerDown = true;
            ++held;
            d.pressed = true;
            d.pressPosition = canvas;
            d.delta = {};
            d.eligibleForClick = true;
            d.dragging = false;
            // Restored before the potential-drag handlers run below, so one that turns it off does
            // so for this press only.
            d.useDragThreshold = true;
            UpdateHover(d, hit.object);
            // A press that hits nothing also clears the focus, since IsUnder is false for a null
            // object.
            if (selected && !IsUnder(hit.object, selected.get())) selected.Reset();

            GameObject* press = HandlerOf<IPointerDownHandler>(hit.object);
            d.rawPointerPress = hit.object;
            // Without a press handler the click handler is remembered instead, so the release has
            // something to compare with.
            d.pointerPress = press ? press : HandlerOf<IPointerClickHandler>(hit.object);
            Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
            // Looked up separately from the press target, so a button can take the press while a
            // parent of it takes the drag.
            d.pointerDrag = HandlerOf<IDragHandler>(hit.object);
            Execute<IInitializePotentialDragHandler>(
                d.pointerDrag.get(),
                [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
            break;
        }
        case PointerPhase::Move: {
            UpdateHover(d, hit.object);
            if (!d.pressed) break;
            GameObject* drag = d.pointerDrag.get();
            // From a press at (100, 100), a move to (112, 116) is exactly 20 pixels away and
            // starts the drag. That same move then also sends the first OnDrag.
            if (drag && !d.dragging &&
                (!d.useDragThreshold || (canvas - d.pressPosition).Length() >= Input::kDragThreshold)) {
                d.dragging = true;
                Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
                // When one object takes both press and drag, it keeps its press and can still be
                // clicked at release.
                if (d.pointerPress.get() != drag) {
                    // Something else takes the gesture: the pressed element lets go without a click.
                    Execute<IPointerUpHandler>(d.pointerPress.get(),
                                               [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                    d.eligibleForClick = false;
                    d.pointerPress.Reset();
                    d.rawPointerPress.Reset();
                }
            }
            if (d.dragging && d.pointerDrag)
                Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
            break;
        }
        case PointerPhase::Up: {
            pointerUp = true;
            held = std::max(0, held - 1);
            GameObject* press = d.pointerPress.get();
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            GameObject* click = HandlerOf<IPointerClickHandler>(hit.object);
            // Both lookups must end at the same object: if a child took the press but only its
            // parent handles clicks, no click is sent.
            if (press && press == click && d.eligibleForClick)
                Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
            if (d.dragging && d.pointerDrag)
                Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            // Cleared after the up, click and end-drag calls, so those handlers can still read the
            // state of the gesture.
            d.pressed = d.dragging = d.eligibleForClick = false;
            d.pointerPress.Reset();
            d.rawPointerPress.Reset();
            d.pointerDrag.Reset();
            UpdateHover(d, nullptr);
            break;
        }
    }
}

// A repeated down while the key is held does not set keyDown again. A press and release within one
// frame leave both keyDown and keyUp true and keyHeld false.
void State::ProcessKey(const KeyEvent& e) {
    int k = static_cast<int>(e.key);
    if (k < 0 || k >= kKeyCount) return;
    if (e.down) {
        if (!keyHeld[k]) keyDown[k] = true;
        keyHeld[k] = true;
    } else {
        if (keyHeld[k]) keyUp[k] = true;
        keyHeld[k] = false;
    }
}

void State::BeginFrame() {
    // One-frame values are reset before the early return below; otherwise they would last through
    // frames without input.
    pointerDown = pointerUp = false;
    delta = screenDelta = {};
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    std::fill(std::begin(keyUp), std::end(keyUp), false);
    // Most frames bring no input at all.
    if (pointerQueue.empty() && keyQueue.empty() && textQueue.empty()) {
        text.clear();
        return;
    }
    // The swap hands last frame's text to the queue, where the next line discards it.
    text.swap(textQueue);
    textQueue.clear();
    // Handlers may queue more; that waits for the next frame.
    pointerWork.swap(pointerQueue);
    pointerQueue.clear();
    keyWork.swap(keyQueue);
    keyQueue.clear();
    // Keys go first, so pointer handlers already see this frame's key state.
    for (const KeyEvent& e : keyWork) ProcessKey(e);
    for (const PointerEvent& e : pointerWork) ProcessPointer(e);
    pointerWork.clear();
    keyWork.clear();
}

}  // namespace

void Input::QueuePointer(PointerEvent e) {
    S().pointerQueue.push_back(e);
}

void Input::QueueKey(KeyEvent e) {
    S().keyQueue.push_back(e);
}

// Several calls before the next frame are joined in the order they came.
void Input::QueueText(std::string utf8) {
    S().textQueue += utf8;
}

bool Input::GetPointerDown() {
    return S().pointerDown;
}
// A tap that starts and ends within one frame reads false here, though GetPointerDown and
// GetPointerUp are both true.
bool Input::GetPointer() {
    return S().held > 0;
}
bool Input::GetPointerUp() {
    return S().pointerUp;
}
Vector2 Input::pointerPosition() {
    return S().position;
}
Vector2 Input::pointerScreenPosition() {
    return S().screenPosition;
}
Vector2 Input::pointerDelta() {
    return S().delta;
}
Vector2 Input::pointerScreenDelta() {
    return S().screenDelta;
}
// The key indexes the array directly, so it must be one of the enumerators.
bool Input::GetKeyDown(Key key) {
    return S().keyDown[static_cast<int>(key)];
}
bool Input::GetKey(Key key) {
    return S().keyHeld[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) {
    return S().keyUp[static_cast<int>(key)];
}
const std::string& Input::inputString() {
    return S().text;
}

GameObject* Input::selectedObject() {
    return S().selected.get();
}

void Input::SetSelectedObject(GameObject* object) {
    S().selected = object;
}

GameObject* Input::RaycastUI(Vector2 canvasPixels) {
    Graphic* g = UiTree::Raycast(canvasPixels);
    return g ? &g->gameObject() : nullptr;
}

// Keeps the smallest distance: hits at 12 and 7 give the one at 7, and on a tie the first in the
// registry stays. With near 1 and far 100, hits beyond 99 are dropped. Without a main camera the
// result is empty and tests false.
RaycastHit Input::RaycastWorld(Vector2 canvasPixels) {
    RaycastHit best;
    Camera* cam = Camera::main();
    if (!cam) return best;
    Ray ray = cam->ScreenPointToRay(canvasPixels);
    float limit = cam->farClipPlane - cam->nearClipPlane;
    for (Collider* c : ComponentRegistry<Collider>::items()) {
        float t = c->Raycast(ray);
        if (t < 0 || t > limit) continue;
        if (!best || t < best.distance) best = {c, ray.GetPoint(t), t};
    }
    return best;
}

Vector2 Input::ScreenPointOf(const GameObject& object) {
    if (RectTransform* rt = object.rectTransform())
        return Screen::CanvasToScreen(Canvas::PixelRect(*rt).Center());
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vector3 p = object.transform().position();
    // The collider's centre may be offset from the object's position, and a press there is aimed
    // at the shape itself.
    if (Collider* c = object.GetComponent<Collider>()) p = c->worldCenter();
    Vector3 s = cam->WorldToScreenPoint(p);
    // The camera works in canvas pixels here, as in RaycastWorld, so the result still has to be
    // converted to window pixels.
    return Screen::CanvasToScreen({s.x, s.y});
}

}  // namespace lw
