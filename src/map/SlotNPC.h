#pragma once
// The enemies waiting on a road tile. Spawners add them, the hero's fight on the tile reads them, and the
// player loop clears the list once the fight is won.

#include <vector>

#include "engine/core/Object.h"
#include "map/AbstractCharacterController.h"
#include "map/Slot.h"

namespace lw {

class SlotNPC : public Slot {
public:
    std::vector<Ref<AbstractCharacterController>> enemies;

    bool HasEnemies() const { return !enemies.empty(); }
    void AddEnemy(AbstractCharacterController* enemy) { enemies.emplace_back(enemy); }
    void ClearEnemies() { enemies.clear(); }
};

}  // namespace lw
