#include "map/Mover.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "util/InvokeExtensions.h"

namespace lw {

void Mover::OnEnable() {
    if (delay)
        InvokeExtensions::Invoke(this, duration / 2, [this] { Play(); });
    else
        Play();
}

// Out and back as one value played forwards and backwards; each step adds only its change of offset
// to the position, so the sway rides on top of any other motion of the object.
void Mover::Play() {
    const Vector3 by = direction * value;
    auto shown = std::make_shared<float>(0.0f);
    Transform* t = &transform();
    _seq = Tweens::To([shown] { return *shown; },
                      [shown, t, by](float v) {
                          t->SetLocalPosition(t->localPosition() + by * (v - *shown));
                          *shown = v;
                      },
                      1.0f, duration / 2)
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Yoyo)
               .SetTarget(t);
}

void Mover::OnDisable() {
    _seq.Kill(true);
}

}  // namespace lw
