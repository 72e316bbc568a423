/*
 * Lowers the tiles at start and later raises one part at a time by index. With animateTiles off
 * the tiles stay put, while the fog still clears.
 */
#include "map/FogOfWarController.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/tween/Tweens.h"
#include "util/InvokeExtensions.h"
#include "util/Random.h"

namespace lw {

void FogOfWarController::Start() {
    if (!animateTiles) return;
    for (const auto& part : parts) {
        for (const Ref<Transform>& t : part) {
            if (!t) continue;
            Vector3 p = t->position();
            t->SetPosition({p.x, depth, p.z});
        }
    }
}

void FogOfWarController::ShowMapPart(int index) {
    // Tested before the cast, which would turn -1 into a huge index.
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    if (animateTiles && i < parts.size()) {
        for (const Ref<Transform>& t : parts[i]) {
            // The lambda holds a Ref because the tile may be destroyed during the delay.
            InvokeExtensions::Invoke(this, Random::Range(0.0f, maxDelay), [this, t] {
                // OutBack carries the tile slightly past height 0 before it settles.
                if (Transform* tile = t.get())
                    Tweens::MoveY(*tile, 0, Random::Range(moveTime.x, moveTime.y)).SetEase(Ease::OutBack);
            });
        }
    }
    if (i < fogs.size()) {
        if (ParticleEmitter* fog = fogs[i].get()) {
            fog->Stop();
            Tweens::LocalMoveY(fog->transform(), fogDepth, fogMoveTime);
        }
    }
}

}  // namespace lw
