#include "map/EnemyController.h"

#include "engine/core/GameObject.h"
#include "map/WaypointController.h"

namespace lw {

void EnemyController::Awake() {
    AbstractCharacterController::Awake();
    waypointC = GetComponent<WaypointController>();
}

}  // namespace lw
