#include "combat/PooledParticle.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleEmitter.h"

namespace lw {

void PooledParticle::Update() {
    if (!emitter) return;
    // The effect is played right after its hand-out, so it counts as done only after it was alive once.
    if (emitter->isAlive()) {
        _played = true;
        return;
    }
    if (_played) ObjectPool::Get().Despawn(&gameObject());
}

}  // namespace lw
