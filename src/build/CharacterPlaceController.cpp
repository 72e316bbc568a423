/*
 * Hands out a tile's places in list order through one counter, which the loop signal sets back to
 * zero. Characters are moved at once, and an enemy's waypoint mover then receives the whole list
 * of places.
 */
#include "build/CharacterPlaceController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "map/AbstractCharacterController.h"
#include "map/EnemyController.h"
#include "map/MovementController.h"
#include "map/PlayerLoopController.h"
#include "map/WaypointController.h"

namespace lw {

void CharacterPlaceController::Start() {
    // Registered under this object as key, so OnDestroy can take the handler out before its
    // captured pointer dangles.
    PlayerLoopController::onLoop.Add([this](int) { _currentIndex = 0; }, this);
}

void CharacterPlaceController::OnDestroy() {
    PlayerLoopController::onLoop.RemoveByKey(this);
}

void CharacterPlaceController::AddCharacter(AbstractCharacterController* character) {
    if (!character) return;
    // Counts up even when no place is found, so an empty entry is passed over and the next
    // character tries the one after it.
    const int index = _currentIndex++;
    Transform* place = index >= 0 && index < static_cast<int>(positions.size())
                           ? positions[static_cast<size_t>(index)].get()
                           : nullptr;
    if (!place) {
        // The level's spawn counts are meant to fit the tile's places; an extra one stays where it came.
        Log::Warning("CharacterPlaceController: no free place " + std::to_string(index) + " on '" +
                     gameObject().name() + "'");
        return;
    }
    if (character->movement)
        character->movement->MoveImmediate(place);
    else
        character->transform().SetPosition(place->position());
    // The mover set on the enemy goes before one found on its object.
    if (auto* enemy = dynamic_cast<EnemyController*>(character))
        if (WaypointController* mover =
                enemy->waypointC ? enemy->waypointC : enemy->GetComponent<WaypointController>())
            mover->MoveWaypoint(positions);
}

}  // namespace lw
