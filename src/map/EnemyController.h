#pragma once
// An enemy standing on a road tile. It paces between the tile's standing points until the hero comes.

#include "map/AbstractCharacterController.h"

namespace lw {

class WaypointController;

class EnemyController : public AbstractCharacterController {
public:
    // Taken from the enemy's own object when it wakes.
    WaypointController* waypointC = nullptr;

    void Awake() override;
};

}  // namespace lw
