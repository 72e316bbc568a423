/*
 * Runs the base lookup first, then keeps a drop controller already set but replaces waypointC with
 * whatever the object holds.
 */
#include "map/EnemyController.h"

#include "combat/DropController.h"
#include "engine/core/GameObject.h"
#include "map/WaypointController.h"

namespace lw {

void EnemyController::Awake() {
    AbstractCharacterController::Awake();
    if (!dropController) dropController = GetComponent<DropController>();
    waypointC = GetComponent<WaypointController>();
}

}  // namespace lw
