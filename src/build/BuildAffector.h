#pragma once
// The area-effect part of a building. Once the building is placed it gives its effects to every
// affected ground within its radius and remembers those tiles, so that the effects can be taken back
// from exactly them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class SlotAffected;
class Tile;
struct AffectionRadius;
struct EffectSettings;

class BuildAffector : public Component {
public:
    const AffectionRadius* radius = nullptr;
    std::vector<const EffectSettings*> effects;
    std::vector<Ref<SlotAffected>> controlledAffected;  // the ground given our effects

    // Gives every effect to each affected ground within `radius` of `tile` (nothing without effects or
    // a radius).
    void SetEffects(Tile* tile);
    // Takes the effects back from every ground they were given to, and forgets it.
    void RemoveSpawners();
};

}  // namespace lw
