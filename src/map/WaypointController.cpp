/*
 * Turns a list of standing points into an endless patrol: the list is rotated to begin after the
 * enemy's current point, then a tagged routine sends the movement controller to one point after
 * another. The tag lets Stop end that routine, also when the enemy is despawned.
 */
#include "map/WaypointController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "map/MapPositions.h"
#include "map/MovementController.h"

namespace lw {

void WaypointController::Awake() {
    if (!movement) movement = GetComponent<MovementController>();
}

std::string WaypointController::RoutineTag() const {
    // The instance id keeps the tags of different enemies apart.
    return "_MoveWaypoint" + std::to_string(gameObject().GetInstanceID());
}

void WaypointController::MoveWaypoint(const std::vector<Ref<Transform>>& waypoints) {
    positions = waypoints;
    // Start with the point after the one the enemy stands on; standing on none keeps the given order.
    const Vector3 here = transform().position();
    // Example: on B in A, B, C the first turn gives B, C, A, the match turns once more to C, A, B,
    // and the loop ends. Without a match, as many turns as there are points restore the given
    // order.
    for (size_t i = 0; i < positions.size(); ++i) {
        std::rotate(positions.begin(), positions.begin() + 1, positions.end());
        Transform* first = positions.front().get();
        if (first && SamePosition(first->position(), here)) {
            std::rotate(positions.begin(), positions.begin() + 1, positions.end());
            break;
        }
    }
    Engine::Get().routines().Start(Pace(positions), &gameObject(), RoutineTag());
}

// Taken by value, so the routine keeps its own list when positions is replaced while it sleeps.
Routine WaypointController::Pace(std::vector<Ref<Transform>> points) {
    // With no points the endless loop below would never reach a wait and would hang the game.
    if (points.empty()) co_return;
    for (;;) {
        for (const Ref<Transform>& point : points) {
            // The wait comes before the move, so the enemy first stands for one interval. A
            // missing point still costs its interval.
            co_await WaitSeconds{kStepInterval};
            if (movement && point) movement->Move(point.get());
        }
    }
}

void WaypointController::Stop() {
    Tweens::KillTweensOf(&gameObject());
    Engine::Get().routines().StopByTag(&gameObject(), RoutineTag());
}

void WaypointController::OnDespawned() {
    // Ends the patrol when the enemy is despawned, so the routine does not go on moving it.
    Stop();
}

}  // namespace lw
