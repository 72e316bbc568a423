#pragma once
// Switches between the walking camera and the fight camera: the fight camera goes live when a fight
// starts and hands back when it ends, unless the next tile holds the next fight.

#include "engine/core/Component.h"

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

    void Start() override;
    void OnDestroy() override;

private:
    void MakeLive(bool combat);
};

}  // namespace lw
