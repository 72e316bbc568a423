/*
 * Plays an endless sequence of a pause and a shake on the chest's graphic. Starting and stopping
 * both go through StopAnimation, so at most one sequence runs and the graphic returns to its
 * unrotated pose.
 */
#include "meta/ChestAnimation.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace lw {

void ChestAnimation::Animate() {
    if (!chestGfx) return;
    // Ends a running sequence first; otherwise two would turn the same graphic and the older one
    // could no longer be stopped from here.
    StopAnimation();
    sequence_ = Tweens::NewSequence();
    sequence_.AppendInterval(idleInterval)
        .Append(Tweens::ShakeRotation(*chestGfx, idleShake.duration, Vector3{0, 0, idleShake.strength},
                                      idleShake.vibrato, 90, true))
        .SetLoops(-1)
        .SetTarget(this);
}

void ChestAnimation::StopAnimation() {
    if (sequence_.IsActive()) sequence_.Kill(true);
    sequence_ = Sequence{};
    // A stop in the middle of a shake could leave the chest tilted, so the rotation is set back
    // whether or not a sequence was running.
    if (chestGfx) chestGfx->SetLocalRotation(Quaternion::Identity());
}

void ChestAnimation::OnEnable() {
    if (playOnEnable) Animate();
}

void ChestAnimation::OnDisable() {
    // With playOnEnable off, a sequence started through Animate is left to its caller.
    if (playOnEnable) StopAnimation();
}

}  // namespace lw
