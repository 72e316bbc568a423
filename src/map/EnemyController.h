#pragma once
// An enemy standing on a road tile. It paces between the tile's standing points until the hero comes.

#include "map/AbstractCharacterController.h"

namespace lw {

class DropController;
class WaypointController;

class EnemyController : public AbstractCharacterController {
public:
    // What the enemy drops when it dies (set by the template; taken from the object when left empty).
    DropController* dropController = nullptr;
    // Taken from the enemy's own object when it wakes.
    WaypointController* waypointC = nullptr;

    void Awake() override;
};

}  // namespace lw
