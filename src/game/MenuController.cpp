#include "game/MenuController.h"

#include "game/GameC.h"

namespace lw {

void MenuController::Start() {
    GameC::ChangeGameState(this);
    GameC::onLevelUnload.Add([this] { GameC::ChangeGameState(this); }, this);
    if (tabOwner_ && tabSelected_) tabSelected_->Add([this](int id) { SetMenuState(id); }, this);
    SetMenuState(state);
}

void MenuController::OnDestroy() {
    GameC::onLevelUnload.RemoveByKey(this);
    if (tabOwner_ && tabSelected_) tabSelected_->RemoveByKey(this);
}

void MenuController::SetMenuState(int id) {
    state = id;
    showScreen.Invoke(id);
}

}  // namespace lw
