#pragma once
// Scrolls a scroll view from its top to its bottom, taking a random time between duration.x and
// duration.y seconds (credits, long lists shown once).

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace lw {

class ScrollRect;

class ScrollRectAnimator : public Component {
public:
    bool animateOnEnable = false;
    Ref<ScrollRect> scrollRect;
    Vector2 duration{1, 2};

    void Animate();
    // The running scroll (inactive when none).
    const Tween& tween() const { return tween_; }

    void OnEnable() override;

private:
    Tween tween_;
};

}  // namespace lw
