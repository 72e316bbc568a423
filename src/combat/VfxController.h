#pragma once
// Particle bursts of a character: one at each strike, picked by the attack's element, just in front of
// it; one where it dies. Effects come from the object pool by key and go back by themselves once they
// have played (PooledParticle). The template connects onAttack and onDeath.

#include <string>
#include <vector>

#include "combat/AttackInfo.h"
#include "engine/core/Component.h"

namespace lw {

class VfxController : public Component {
public:
    // Pool keys by the attack's element: 0 a plain attack, 1 Fire, 2 Earth, 3 Water.
    std::vector<std::string> attackEffects;
    std::string deathEffect;         // pool key; empty: none
    float _attackVfxOffset = 0.25f;  // world units in front of the character

    void OnAttack(AttackInfo info);
    void OnDeath();
};

}  // namespace lw
