/*
 * Wires the console's buttons to its own methods, which act on the game, the saved data and the
 * global time scale. Each frame it polls the shortcut and keeps the overlay in step with the
 * panel, rebuilding the text while that is open. The speed-up lives in two places, the time scale
 * and _speedupButtonToggled; SpeedUp and SpeedDown set both, and a new loop may end it through the
 * flag.
 */
#include "game/QAConsole.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "map/PlayerLoopController.h"
#include "save/SLS.h"
#include "services/FirebaseABHelper.h"

namespace lw {

void QAConsole::Connect(Button* button, void (QAConsole::*action)()) {
    // A button that is not set is skipped, so a console with only some of its buttons still works.
    if (button) button->onClick.Add([this, action] { (this->*action)(); }, this);
}

void QAConsole::Awake() {
    Connect(loadLevelButton, &QAConsole::LoadLevel);
    Connect(showQAConsoleButton, &QAConsole::OpenOrClose);
    Connect(addCoinsButton, &QAConsole::AddCoins);
    Connect(removeCoinsButton, &QAConsole::ClearCoins);
    Connect(ftueButton, &QAConsole::FinishAllTutorials);
    Connect(speedupGameButton, &QAConsole::ToggleSpeed);
    GameC::onLevelLoad.Add([this](int) { WriteLevelName(); }, this);
    // Every new loop ends a speed-up, so testers see each choice at normal speed.
    PlayerLoopController::onLoop.Add(
        [this](int) {
            // The flag is tested rather than the time scale, so a scale set by something else is
            // left alone when a loop begins.
            if (_speedupButtonToggled) SpeedDown();
        },
        this);
}

void QAConsole::OnDestroy() {
    GameC::onLevelLoad.RemoveByKey(this);
    PlayerLoopController::onLoop.RemoveByKey(this);
}

void QAConsole::Update() {
    if (Input::GetKeyDown(Key::SecondaryButton))
        if (LevelController* level = LevelController::registered()) level->LevelEnd(true);
    if (overlay) {
        // A panel under a hidden parent counts as closed too, since the whole hierarchy is asked.
        bool open = qaPanel && qaPanel->activeInHierarchy();
        if (overlay->gameObject().activeSelf() != open) overlay->gameObject().SetActive(open);
        if (open) overlay->SetText(OverlayText());
    }
}

void QAConsole::OpenOrClose() {
    if (qaPanel) qaPanel->SetActive(!qaPanel->activeSelf());
}

void QAConsole::LoadLevel() {
    int number = 0;
    if (levelInputField) {
        const std::string& text = levelInputField->text();
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole text must be one number that fits an int: "12" gives 12, while "", "12a" and "
        // 12" give 0, which is passed on like any other number.
        if (ec != std::errc{} || end != text.data() + text.size()) number = 0;
    }
    if (qaPanel) qaPanel->SetActive(false);
    if (GameC* game = GameC::inst()) game->LoadLevel(number);
}

// The coin controller, with its counting animation, comes with the currencies; until then the console
// changes the saved amount directly.
void QAConsole::AddCoins() {
    auto& coins = SLS::Data().Game.Coins;
    coins.Add(coinAmount);
}

void QAConsole::ClearCoins() {
    SLS::Data().Game.Coins.SetValue(0);
}

void QAConsole::FinishAllTutorials() {
    auto& f = SLS::Data().FTUE;
    // Finishing a tutorial means storing false in its flag.
    f.CoreFTUE.SetValue(false);
    f.EquipFTUE.SetValue(false);
    f.ElementFTUE.SetValue(false);
    f.FuseFTUE.SetValue(false);
}

void QAConsole::ToggleSpeed() {
    // Any scale other than 1 is put back to 1, even one the console did not set; only from exactly
    // 1 does a press speed the game up.
    if (Time::timeScale() != 1)
        SpeedDown();
    else
        SpeedUp();
}

void QAConsole::SpeedUp() {
    Time::SetTimeScale(speedupMulti);
    // The button keeps its pressed look while the speed-up runs; SpeedDown turns it back to white.
    if (speedupGameButton) speedupGameButton->colors.normalColor = speedupGameButton->colors.pressedColor;
    _speedupButtonToggled = true;
}

void QAConsole::SpeedDown() {
    Time::SetTimeScale(1);
    if (speedupGameButton) speedupGameButton->colors.normalColor = Color::White();
    _speedupButtonToggled = false;
}

void QAConsole::WriteLevelName() {
    SceneManager& scenes = Engine::Get().scenes();
    // The level is taken to be the second scene, so with fewer than two the labels keep their
    // text.
    if (scenes.sceneCount() < 2) return;
    Scene* level = scenes.GetSceneAt(1);
    if (levelName) levelName->SetText(level->name());
    if (levelNum) levelNum->SetText(std::to_string(level->buildIndex()));
}

std::string QAConsole::OverlayText() {
    auto b = [](bool v) { return v ? "True" : "False"; };
    return FirebaseABHelper::token + "\n" + "placement_type_ftue - " +
           std::to_string(FirebaseABHelper::autoPlacementFTUE) + "\n" + "tutorial_type_2_ftue - " +
           b(FirebaseABHelper::tutorialType2FTUE) + "\n" + "hide_elements_ftue - " +
           b(FirebaseABHelper::hideElementsFTUE) + "\n" + "build_ui_type_2 - " +
           b(FirebaseABHelper::buildUIType2) + "\n";
}

}  // namespace lw
