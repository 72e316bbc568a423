#pragma once
// Sits between the player and a running level: the play button, presses, releases, drags and swipes.
// It takes the pointer events of a full-screen interface element that lies behind every other control.

#include <optional>

#include "engine/core/MonoSingleton.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/signal/Signal.h"
#include "game/LevelState.h"

namespace lw {

class Camera;
class Button;
class GameObject;

enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

class InputController : public MonoSingleton<InputController>,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
public:
    BeginType beginType = BeginType::Tap;
    Camera* mainCamera = nullptr;
    Button* playButton = nullptr;
    GameObject* joystick = nullptr;

    Signal<> OnPlayButton;
    Signal<> OnTouch;
    Signal<> OnRelease;
    Signal<SwipeDirection> OnSwipe;
    Signal<Vector2> OnDragAction;

    Vector3 _startTouchPosition;
    Vector3 _endTouchPosition;

    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    // The ray from the main camera through the pointer's screen position.
    Ray GetCameraRay() const;

    // Right or left when the move is mostly across, up or down when mostly along; nothing for a tie.
    static std::optional<SwipeDirection> RecognizeSwipe(Vector3 delta);

private:
    Vector3 WorldPointOf(Vector2 screenPosition) const;
};

}  // namespace lw
