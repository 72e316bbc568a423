#pragma once
// The particle that marks an affected tile. Each time the pool hands it out it steps from the tile's
// centre to a corner of a square of side `radius` and then circles that square's border for ever, one
// full round every `animateTime` seconds; taking it back stops the round.

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"

namespace lw {

class EffectVfx : public Component {
public:
    float radius = 1;       // side of the square walked, in world units
    float animateTime = 4;  // seconds for one full round

    // From where it was spawned to the (+x, +z) corner, then left, back, right and forward, endlessly.
    void Animate();
    // The running round, for whoever needs to hold or inspect it.
    const Sequence& sequence() const { return _sequence; }

    void OnSpawned() override { Animate(); }
    void OnDespawned() override;

private:
    Sequence _sequence;
};

}  // namespace lw
