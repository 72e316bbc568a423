/*
 * Polls F, Space and Escape every frame and lets the level state decide what each one does, acting
 * through the speed toggle, the level and game controllers or an end screen button.
 */
#include "game/LevelKeys.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/GameC.h"
#include "game/GameSpeedController.h"
#include "game/LevelController.h"

namespace lw {

namespace {

// List order is priority: null, hidden and non-interactable buttons are passed over, and at most
// one button is pressed per call.
bool PressFirstShown(const std::vector<Button*>& buttons) {
    for (Button* b : buttons) {
        if (b && b->gameObject().activeInHierarchy() && b->IsInteractable()) {
            b->Press();
            return true;
        }
    }
    return false;
}

}  // namespace

void LevelKeys::Update() {
    // Read once, so all the keys in this update are judged by the same state even if one of them
    // changes it.
    const LevelState state = LevelController::levelState;
    LevelController* level = LevelController::registered();
    if (Input::GetKeyDown(Key::F) && speed && state == LevelState::Level) speed->ToggleSpeed();
    if (Input::GetKeyDown(Key::Space)) {
        if (state == LevelState::PreLevel && level)
            level->LevelStart();
        else if (state == LevelState::PostLevel)
            PressFirstShown(playButtons);
    }
    if (Input::GetKeyDown(Key::Escape)) {
        if (state == LevelState::PreLevel) {
            if (GameC* game = GameC::inst()) game->LoadMenu();
        } else if (state == LevelState::PostLevel) {
            PressFirstShown(backButtons);
        }
    }
}

}  // namespace lw
