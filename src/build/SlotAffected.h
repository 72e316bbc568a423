#pragma once
// Ground that area effects change. Every building that reaches the tile adds its effects here, so the
// same effect can be present several times and then counts once per copy in a fight on this tile.
// Each copy with a tile particle shows its own particle while it lasts.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "map/Slot.h"

namespace lw {

struct EffectSettings;

class SlotAffected : public Slot {
public:
    std::vector<const EffectSettings*> currentEffects;  // duplicates allowed
    std::vector<Ref<GameObject>> effectVfxs;            // the particles shown on this tile

    void AddEffectData(const std::vector<const EffectSettings*>& effects);
    // Appends `effect`; its tile particle, if it has one, comes from the pool onto this tile.
    void AddEffectData(const EffectSettings* effect);
    void RemoveEffectData(const std::vector<const EffectSettings*>& effects);
    // Takes back one copy of `effect` (the first) and the particle that was shown for it.
    void RemoveEffectData(const EffectSettings* effect);

private:
    // The effect each entry of effectVfxs was taken for, same index.
    std::vector<const EffectSettings*> _vfxEffects;
};

}  // namespace lw
