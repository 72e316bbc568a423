#pragma once
// The standing places of a road tile. Every character spawned onto the tile takes the next free place
// of this loop, and an enemy then paces between all of the tile's places until the hero comes. The
// places are free again at every new loop.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace lw {

class AbstractCharacterController;

class CharacterPlaceController : public Component {
public:
    std::vector<Ref<Transform>> positions;  // where characters stand and patrol, in patrol order

    // Puts `character` on the next free place at once; an enemy with a waypoint mover starts pacing.
    void AddCharacter(AbstractCharacterController* character);
    // The next free place of this loop.
    int currentIndex() const { return _currentIndex; }

    void Start() override;
    void OnDestroy() override;

private:
    int _currentIndex = 0;
};

}  // namespace lw
