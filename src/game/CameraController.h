#pragma once
// Switches between the walking camera and the fight camera: the fight camera goes live when a fight
// starts and hands back when it ends, unless the next tile holds the next fight. With `returnDelay` it
// hands back only that many seconds after the fight's end, and not at all when another fight starts in
// the meantime (the hero meets enemies one or two tiles on): the view does not cut out and back in.

#include "engine/core/Component.h"
#include "engine/routine/RoutineScheduler.h"

namespace lw {

class CombatController;
class PlayerController;
class VirtualCamera;

class CameraController : public Component {
public:
    CombatController* combatC = nullptr;
    PlayerController* player = nullptr;
    VirtualCamera* mainCam = nullptr;
    VirtualCamera* combatCam = nullptr;
    float returnDelay = 0;  // seconds of game time

    void Start() override;
    void OnDestroy() override;

    // How many times the live view changed (tests, and the count of cuts in a level).
    int switches() const { return switches_; }

private:
    void MakeLive(bool combat);
    RoutineHandle back_;
    int switches_ = 0;
    bool combatLive_ = false;
};

}  // namespace lw
