#include "game/CameraController.h"

#include "combat/CombatController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "game/LevelController.h"
#include "map/PlayerController.h"

namespace lw {

void CameraController::Start() {
    if (LevelController* level = LevelController::registered(); level && player)
        level->SetCamTarget(combatCam, &player->transform(), nullptr);
    CombatController::onCombatStart.Add([this] { MakeLive(true); }, this);
    CombatController::onCombatEnd.Add(
        [this](CombatResultInfo info) {
            if (!info.nextTileCombat) MakeLive(false);
        },
        this);
}

void CameraController::OnDestroy() {
    CombatController::onCombatStart.RemoveByKey(this);
    CombatController::onCombatEnd.RemoveByKey(this);
}

void CameraController::MakeLive(bool combat) {
    if (mainCam) mainCam->priority = combat ? 0 : 1;
    if (combatCam) combatCam->priority = combat ? 1 : 0;
}

}  // namespace lw
