/*
 * Looks up movement only when it is still null; an override must call this Awake to keep that
 * fallback.
 */
#include "map/AbstractCharacterController.h"

#include "engine/core/GameObject.h"
#include "map/MovementController.h"

namespace lw {

void AbstractCharacterController::Awake() {
    if (!movement) movement = GetComponent<MovementController>();
}

}  // namespace lw
