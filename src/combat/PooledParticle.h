#pragma once
// Sends a particle effect back to the object pool once it has played out: emission over and the last
// particle gone.

#include "engine/core/Component.h"

namespace lw {

class ParticleEmitter;

class PooledParticle : public Component {
public:
    ParticleEmitter* emitter = nullptr;  // on the same object

    void OnSpawned() override { _played = false; }
    void Update() override;

private:
    bool _played = false;  // it was seen alive since its hand-out
};

}  // namespace lw
