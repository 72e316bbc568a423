/*
 * Listens to the game's level signals, replaces the shared info record at each load, switches the
 * win or lose screen on at the end and both off at unload.
 */
#include "ui/EndscreenController.h"

#include "engine/core/GameObject.h"
#include "game/GameC.h"
#include "ui/LoseUI.h"
#include "ui/WinUI.h"

namespace lw {

void EndscreenController::Start() {
    // A new object rather than a reset, so whoever still holds the previous level's pointer keeps
    // that record unchanged.
    GameC::onLevelLoad.Add([](int) { info = std::make_shared<EndScreenInfo>(); }, this);
    GameC::onLevelEnd.Add([this](bool win) { ShowEndScreen(win); }, this);
    GameC::onLevelUnload.Add([this] { HideEndScreen(); }, this);
}

void EndscreenController::OnDestroy() {
    // The key must be the one used in Start; the end and unload handlers capture this object.
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onLevelEnd.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
}

void EndscreenController::ShowEndScreen(bool win) {
    EndUI* screen = win ? static_cast<EndUI*>(winUI) : static_cast<EndUI*>(loseUI);
    if (!screen) return;
    screen->gameObject().SetActive(true);
    if (!info) info = std::make_shared<EndScreenInfo>();  // a level that ends without a load seen
    screen->Setup(*info);
}

void EndscreenController::HideEndScreen() {
    if (winUI) winUI->gameObject().SetActive(false);
    if (loseUI) loseUI->gameObject().SetActive(false);
}

}  // namespace lw
