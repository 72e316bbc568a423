/*
 * Listens to the start and end of combat and swaps the two cameras' priorities, 1 for the live one
 * and 0 for the other.
 */
#include "game/CameraController.h"

#include "combat/CombatController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/LevelController.h"
#include "map/PlayerController.h"
#include "util/InvokeExtensions.h"

namespace lw {

void CameraController::Start() {
    // The null look target makes the fight camera look at the player it follows.
    if (LevelController* level = LevelController::registered(); level && player)
        level->SetCamTarget(combatCam, &player->transform(), nullptr);
    CombatController::onCombatStart.Add(
        [this] {
            // Cancels a return still pending from the last fight, which would otherwise cut away
            // during this one.
            Engine::Get().routines().Stop(back_);
            MakeLive(true);
        },
        this);
    CombatController::onCombatEnd.Add(
        [this](CombatResultInfo info) {
            if (info.nextTileCombat) return;
            if (returnDelay <= 0) return MakeLive(false);
            Engine::Get().routines().Stop(back_);
            back_ = InvokeExtensions::Invoke(this, returnDelay, [this] { MakeLive(false); });
        },
        this);
}

void CameraController::OnDestroy() {
    CombatController::onCombatStart.RemoveByKey(this);
    CombatController::onCombatEnd.RemoveByKey(this);
}

void CameraController::MakeLive(bool combat) {
    // Fights in a row do not count as switches, since the flag stays the same.
    if (combat != combatLive_) ++switches_;
    combatLive_ = combat;
    if (mainCam) mainCam->priority = combat ? 0 : 1;
    if (combatCam) combatCam->priority = combat ? 1 : 0;
}

}  // namespace lw
