#pragma once
// Lets an idle enemy pace between the standing points of its tile, one step every 1.5 seconds, starting
// with the point after the one it stands on.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace lw {

class MovementController;

class WaypointController : public Component {
public:
    MovementController* movement = nullptr;  // on the same object; taken from it when left empty
    std::vector<Ref<Transform>> positions;   // the patrol in walking order

    void MoveWaypoint(const std::vector<Ref<Transform>>& waypoints);
    // Stops the enemy's tweens and its pacing.
    void Stop();

    void Awake() override;
    void OnDespawned() override;

    // The tag of this enemy's pacing routine.
    std::string RoutineTag() const;

    // Seconds between the starts of two steps of the patrol.
    static constexpr double kStepInterval = 1.5;

private:
    Routine Pace(std::vector<Ref<Transform>> points);
};

}  // namespace lw
