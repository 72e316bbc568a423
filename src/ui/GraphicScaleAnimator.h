#pragma once
// A pulse: the object's scale grows to `endScale` and comes back over `duration`, once or without end.
// Tutorials point at things with it.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

namespace lw {

class GraphicScaleAnimator : public Component {
public:
    bool animateOnEnable = false;
    bool endless = false;
    float duration = 1;
    float endScale = 1.1f;

    void Animate();
    // Ends the pulse at its end state; one frame later the scale is put back to the start scale.
    void KillAnimation();
    Vector3 startScale() const { return _startScale; }
    bool isAnimating() const { return _seq.IsActive(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 _startScale;
    Sequence _seq;
};

}  // namespace lw
