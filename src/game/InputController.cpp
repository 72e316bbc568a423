/*
 * Turns pointer events into signals: a press raises OnTouch, a drag passes on its screen delta,
 * and a release raises OnRelease and then, if one axis dominates the movement, OnSwipe. The press
 * point is kept from pointer down to pointer up, because the swipe is the difference between the
 * two. Level load and level end signals show and hide the joystick.
 */
#include "game/InputController.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"

namespace lw {

void InputController::Start() {
    if (!mainCamera) mainCamera = Camera::main();
    GameC::onLevelLoad.Add(
        [this](int) {
            if (joystick) joystick->SetActive(true);
            // A click on the play button hides it, so each level load has to bring it back.
            if (beginType == BeginType::Button && playButton) playButton->gameObject().SetActive(true);
        },
        this);
    GameC::onLevelEnd.Add(
        [this](bool) {
            if (joystick) joystick->SetActive(false);
        },
        this);
    if (playButton) {
        playButton->onClick.Add(
            [this] {
                OnPlayButton.Invoke();
                playButton->gameObject().SetActive(false);
            },
            this);
    }
}

void InputController::OnDestroy() {
    OnPlayButton.RemoveAll();
    OnTouch.RemoveAll();
    OnRelease.RemoveAll();
    OnSwipe.RemoveAll();
    OnDragAction.RemoveAll();
    // The signals above belong to this object and can be emptied outright. These two are shared by
    // the whole game, so only the handlers under this key are removed.
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onLevelEnd.RemoveByKey(this);
}

Vector3 InputController::WorldPointOf(Vector2 screenPosition) const {
    Camera* cam = mainCamera ? mainCamera : Camera::main();
    // Negating y keeps the swipe directions right: moving from screen y 300 up to 250 gives -250 -
    // (-300) = 50, which is Up.
    if (!cam) return {screenPosition.x, -screenPosition.y, 0};  // canvas pixels, Y up
    return cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, cam->nearClipPlane});
}

void InputController::OnPointerDown(PointerEventData& e) {
    OnTouch.Invoke();
    _startTouchPosition = WorldPointOf(e.position);
    // The touch area lies over the whole world; a press on it that lands on a world object which takes
    // presses (a lit building place) is that object's too.
    if (RaycastHit hit = Input::RaycastWorld(e.position)) {
        GameObject& target = hit.collider->gameObject();
        // Handlers that are disabled, or that are not components at all, do not get the press.
        for (auto* handler : target.GetComponents<IPointerDownHandler>())
            if (auto* c = dynamic_cast<Component*>(handler); c && c->isActiveAndEnabled())
                handler->OnPointerDown(e);
    }
}

void InputController::OnPointerUp(PointerEventData& e) {
    OnRelease.Invoke();
    _endTouchPosition = WorldPointOf(e.position);
    if (auto dir = RecognizeSwipe(_endTouchPosition - _startTouchPosition)) OnSwipe.Invoke(*dir);
}

void InputController::OnDrag(PointerEventData& e) {
    OnDragAction.Invoke(e.screenDelta);
}

Ray InputController::GetCameraRay() const {
    Camera* cam = mainCamera ? mainCamera : Camera::main();
    if (!cam) return {};
    return cam->ScreenPointToRay(Input::pointerPosition());
}

// Only the dominant axis and its sign count, with no minimum length: (3, -1) is Right and (-1, -4)
// is Down. A tap without movement has both sizes 0, which is a tie.
std::optional<SwipeDirection> InputController::RecognizeSwipe(Vector3 d) {
    float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (ax > ay) {
        if (d.x > 0) return SwipeDirection::Right;
        if (d.x < 0) return SwipeDirection::Left;
    } else if (ay > ax) {
        if (d.y > 0) return SwipeDirection::Up;
        if (d.y < 0) return SwipeDirection::Down;
    }
    return std::nullopt;
}

}  // namespace lw
