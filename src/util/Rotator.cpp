/*
 * Starts an endless tween on enable and kills it on disable, with _seq as the link between the
 * two.
 */
#include "util/Rotator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace lw {

void Rotator::OnEnable() {
    if (duration <= 0) {
        Log::Warning("Rotator on '" + gameObject().name() + "' has no duration; it does not turn");
        return;
    }
    // With direction (0, 0, 1) and duration 1, each half adds 180 degrees in 0.5 seconds.
    const Vector3 halfTurn = direction * 180;
    auto half = [&] {
        return Tweens::LocalRotate(transform(), halfTurn, duration / 2).SetRelative().SetEase(Ease::Linear);
    };
    _seq = Tweens::NewSequence();
    _seq.Append(half()).Append(half()).SetLoops(-1);
}

void Rotator::OnDisable() {
    _seq.Kill();
}

}  // namespace lw
