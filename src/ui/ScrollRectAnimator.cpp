/*
 * Animate puts the view at 1, its top, then tweens the normalized position down to 0. A call
 * during a running scroll replaces that scroll, since two tweens would write the same position.
 */
#include "ui/ScrollRectAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "util/Random.h"

namespace lw {

void ScrollRectAnimator::OnEnable() {
    if (animateOnEnable) Animate();
}

void ScrollRectAnimator::Animate() {
    ScrollRect* s = scrollRect.get();
    if (!s) return;
    s->SetVerticalNormalizedPosition(1);
    float seconds = Random::Range(duration.x, duration.y);
    tween_.Kill();
    tween_ = Tweens::To([s] { return s->verticalNormalizedPosition(); },
                        [s](float v) { s->SetVerticalNormalizedPosition(v); }, 0.0f, seconds)
                 .SetTarget(s);
}

}  // namespace lw
