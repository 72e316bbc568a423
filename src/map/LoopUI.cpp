/*
 * Listens to the level signals for its whole life, but to onLoop only from the first level start.
 * The signals are static and their handlers hold this, so OnDestroy must remove all four.
 */
#include "map/LoopUI.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "map/PlayerLoopController.h"
#include "ui/TextAnimator.h"
#include "ui/ToggleUI.h"

namespace lw {

void LoopUI::Start() {
    GameC::onLevelStart.Add([this] { OnLevelStart(); }, this);
    GameC::onLevelUnload.Add([this] { Hide(); }, this);
    GameC::onLevelEnd.Add([this](bool) { Hide(); }, this);
}

void LoopUI::OnDestroy() {
    GameC::onLevelStart.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
    GameC::onLevelEnd.RemoveByKey(this);
    PlayerLoopController::onLoop.RemoveByKey(this);
}

void LoopUI::OnLevelStart() {
    // Removed first, as a second level start would otherwise add a second handler and animate the
    // text twice per loop.
    PlayerLoopController::onLoop.RemoveByKey(this);
    PlayerLoopController::onLoop.Add([this](int loop) { SetLoop(loop); }, this);
    if (loopText) loopText->SetText("LOOP 1");
    if (loopGfx) loopGfx->ToggleOn(true);
}

void LoopUI::Hide() {
    if (loopGfx) loopGfx->ToggleOff(true);
}

void LoopUI::SetLoop(int loop) {
    if (loopTextAnim) loopTextAnim->Animate();
    // The signal counts from 0, so loop 1 shows "LOOP 2".
    if (loopText) loopText->SetText("LOOP " + std::to_string(loop + 1));
}

}  // namespace lw
