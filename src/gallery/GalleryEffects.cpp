/*
 * Runs an endless routine that waits, starts the building's fall as tweens, waits for it to end
 * and then sets off the landing effects together.
 */
#include "gallery/GalleryEffects.h"

#include "combat/CameraShake.h"
#include "engine/core/Engine.h"
#include "engine/render/FloatingText.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TokenRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw {

void GalleryEffects::Start() {
    Engine::Get().routines().Start(Show(), this, "GalleryShow");
}

Routine GalleryEffects::Show() {
    Land(false);
    while (true) {
        // Both waits add up to one period: 2.85 s here and 0.35 s of falling make 3.2 s. The
        // period must therefore exceed dropTime.
        co_await WaitSeconds{period - dropTime};
        if (TokenRenderer* b = building.get()) {
            b->elevation = dropHeight;
            b->alpha = 0;
            // Buildings fall (InQuad) and fade in on the way; the landing is where the weight shows.
            Tweens::To([b] { return b->elevation; }, [b](float v) { b->elevation = v; }, 0.0f, dropTime)
                .SetEase(Ease::InQuad)
                .SetTarget(b);
            // Fully opaque after 0.21 s of the 0.35 s fall.
            Tweens::To([b] { return b->alpha; }, [b](float v) { b->alpha = v; }, 1.0f, dropTime * 0.6f)
                .SetTarget(b);
        }
        co_await WaitSeconds{dropTime};
        Land(true);
    }
}

void GalleryEffects::Land(bool withShake) {
    if (TokenRenderer* b = building.get()) {
        // Sets the resting pose outright, so it does not depend on the tweens' last step.
        b->elevation = 0;
        b->alpha = 1;
    }
    if (ParticleEmitter* d = dust.get()) d->Play();
    for (auto& n : numbers)
        if (FloatingText* t = n.get()) t->Play();
    if (CameraShake* s = shake.get(); s && withShake) s->Shake({0.8f, 0.25f, true});
}

}  // namespace lw
