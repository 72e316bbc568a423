#include "game/MenuController.h"

#include "game/GameC.h"

namespace lw {

void MenuController::Start() {
    GameC::ChangeGameState(this);
    GameC::onLevelUnload.Add([this] { GameC::ChangeGameState(this); }, this);
    if (tabOwner_ && tabSelected_) tabSelected_->Add([this](int id) { SetMenuState(id); }, this);
    SetMenuState(state);
    // The menu's lists are built anew when the load completes, after this first call: show the screen
    // once more then, so that it binds the new entries.
    GameC::onMenuLoad.Add([this] { SetMenuState(state); }, this);
}

void MenuController::OnDestroy() {
    GameC::onLevelUnload.RemoveByKey(this);
    GameC::onMenuLoad.RemoveByKey(this);
    if (tabOwner_ && tabSelected_) tabSelected_->RemoveByKey(this);
}

void MenuController::SetMenuState(int id) {
    state = id;
    showScreen.Invoke(id);
}

}  // namespace lw
