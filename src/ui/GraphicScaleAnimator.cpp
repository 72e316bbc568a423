/*
 * Pulses the object's scale with a two-part tween, half the duration out to endScale and half back
 * to the scale it started with.
 */
#include "ui/GraphicScaleAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "util/InvokeExtensions.h"

namespace lw {

void GraphicScaleAnimator::Start() {
    _startScale = transform().localScale();
}

void GraphicScaleAnimator::OnEnable() {
    if (!animateOnEnable) return;
    // When OnEnable comes before Start the start scale is still zero; without this the pulse would
    // shrink the object to nothing on its way back.
    if (_startScale == Vector3::Zero()) _startScale = transform().localScale();
    Animate();
}

void GraphicScaleAnimator::OnDisable() {
    KillAnimation();
}

void GraphicScaleAnimator::Animate() {
    _seq.Kill();
    _seq = Tweens::NewSequence();
    _seq.Append(Tweens::Scale(transform(), endScale, duration / 2))
        .Append(Tweens::Scale(transform(), _startScale, duration / 2));
    if (endless) _seq.SetLoops(-1);
    _seq.SetTarget(&transform());
}

void GraphicScaleAnimator::KillAnimation() {
    _seq.Kill(true);
    InvokeExtensions::Invoke(this, 1, [this] { transform().SetLocalScale(_startScale); });
}

}  // namespace lw
