#pragma once
// Input as the game sees it. The platform queues raw events (window pixels) as they arrive; at the start
// of every frame (FrameStage::BeginFrame) the engine turns the queue into this frame's state and hands
// pointer events out: first to the topmost interface element under the pointer, and only when no
// interface element is there, to the world collider the camera ray hits (see PointerHandlers.h for the
// handler interfaces). Mouse and touch are the same thing: pointer 0 is the mouse or the first finger.
//
// Positions are given in canvas pixels (the 1080 x 1920 reference canvas, top-left origin, Y down) and
// in window pixels. One input state per engine.

#include <cstdint>
#include <string>

#include "engine/math/Vector.h"

namespace lw {

class GameObject;
class Collider;

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;  // window pixels
};

// SecondaryButton is the secondary pointer button (the right mouse button), delivered like a key.
enum class Key {
    Escape,
    Space,
    F,
    F9,
    F11,
    F12,
    Enter,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    Tab,
    SecondaryButton,
    Other
};
inline constexpr int kKeyCount = static_cast<int>(Key::Other) + 1;

struct KeyEvent {
    Key key = Key::Other;
    bool down = true;
};

// What the camera ray through a point hit in the world.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Input {
public:
    // ---- platform side: queue raw events; they take effect at the start of the next frame
    static void QueuePointer(PointerEvent e);
    static void QueueKey(KeyEvent e);
    // Typed text (UTF-8), for the focused input field.
    static void QueueText(std::string utf8);

    // ---- this frame's state
    // A pointer went down / is held / went up during this frame.
    static bool GetPointerDown();
    static bool GetPointer();
    static bool GetPointerUp();
    // Where the pointer that moved last is.
    static Vector2 pointerPosition();        // canvas pixels
    static Vector2 pointerScreenPosition();  // window pixels
    // How far it moved this frame.
    static Vector2 pointerDelta();        // canvas pixels
    static Vector2 pointerScreenDelta();  // window pixels
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // Text typed this frame.
    static const std::string& inputString();

    // The object with keyboard focus (the input field being edited), or null. A press anywhere else
    // takes the focus away.
    static GameObject* selectedObject();
    static void SetSelectedObject(GameObject* object);

    // ---- hit tests as the dispatcher does them, for tools, the driver and tests
    // The topmost interface object under a canvas point that takes hits, or null.
    static GameObject* RaycastUI(Vector2 canvasPixels);
    // The nearest world collider along the main camera's ray through a canvas point.
    static RaycastHit RaycastWorld(Vector2 canvasPixels);
    // Where to press to hit an object: the centre of an interface rectangle, or the projection of a world
    // object's position (or its collider's centre) by the main camera. In window pixels.
    static Vector2 ScreenPointOf(const GameObject& object);

    // Moves beyond this many canvas pixels from the press start a drag (and cancel the click of an
    // element that does not take the drag itself).
    static constexpr float kDragThreshold = 20.0f;
};

}  // namespace lw
