/*
 * Runs an endless four-sided tween on the particle from spawn to despawn, killing any earlier one
 * first so that two never move the same transform.
 */
#include "build/EffectVfx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"

namespace lw {

void EffectVfx::Animate() {
    _sequence.Kill();
    Transform& t = transform();
    const float half = radius / 2;
    // With radius 2 the offset is (+1, +1); the relative sides then lead to -1 and back to +1 on
    // both axes, so each round ends where it began.
    t.SetPosition(t.position() + Vector3{half, 0, half});
    if (RenderSystem::Unseen()) return;  // the round is for the eye only
    const float side = animateTime / 4;
    _sequence = Tweens::NewSequence();
    _sequence.Append(Tweens::LocalMoveX(t, -radius, side).SetRelative().SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveZ(t, -radius, side).SetRelative().SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(t, radius, side).SetRelative().SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveZ(t, radius, side).SetRelative().SetEase(Ease::Linear))
        .SetLoops(-1)
        .SetTarget(&gameObject());
}

void EffectVfx::OnDespawned() {
    _sequence.Kill();
}

}  // namespace lw
