/*
 * Drives a character's steps as tween sequences, with `seq` holding the latest one for pausing and
 * stopping. Move and the delayed MoveDelay both end in MoveAt, which differs between them only in
 * speed.
 */
#include "map/MovementController.h"

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tweens.h"
#include "map/MovementSettings.h"
#include "util/InvokeExtensions.h"

namespace lw {

void MovementController::Move(Transform* target) {
    if (!settings) return;
    MoveAt(target, settings->moveSpeed);
}

void MovementController::MoveAt(Transform* target, float speed) {
    // Written as !(speed > 0) so that NaN is refused along with zero and negatives before the
    // division. A distance of 6 at speed 2 takes 3 seconds.
    if (!target || !settings || !(speed > 0)) return;
    Transform& self = transform();
    const float distance = Vector3::Distance(self.position(), target->position());
    const float duration = distance / speed;
    // The target may be destroyed during the walk; the turn is then skipped, but onMoved still
    // fires.
    Ref<Transform> to(target);
    seq = Tweens::NewSequence();
    seq.Append(Tweens::Move(self, target->position(), duration).SetEase(Ease::Linear));
    seq.SetTarget(&self).OnComplete([this, to] {
        if (Transform* t = to.get())
            _rotation = Tweens::RotateQuaternion(transform(), t->rotation(), settings->rotationDuration);
        onMoved.Invoke();
    });
    // A step begun during a pause is built in full and then held, so Resume only has to play it.
    if (_isPaused) seq.Pause();
    onMoveStart.Invoke();
}

void MovementController::MoveImmediate(Transform* target) {
    if (!target) return;
    transform().SetPosition(target->position());
    transform().SetRotation(target->rotation());
}

void MovementController::MoveDelay(Transform* target, int frames) {
    Tweens::KillTweensOf(&gameObject());
    Ref<Transform> to(target);
    InvokeExtensions::Invoke(this, frames, [this, to] {
        Transform* t = to.get();
        // Checked again because the target or settings may have gone during the wait.
        if (!t || !settings) return;
        MoveAt(t, settings->stepInSpeed > 0 ? settings->stepInSpeed : settings->moveSpeed);
    });
}

void MovementController::Stop() {
    seq.Kill();
    onMoved.RemoveCodeListeners();
}

void MovementController::SetPaused(bool paused) {
    if (paused)
        Pause();
    else
        Resume();
}

void MovementController::Pause() {
    _isPaused = true;
    seq.Pause();
}

void MovementController::Resume() {
    _isPaused = false;
    seq.Play();
}

void MovementController::OnDestroy() {
    Stop();
}

void MovementController::OnDespawned() {
    Stop();
}

}  // namespace lw
