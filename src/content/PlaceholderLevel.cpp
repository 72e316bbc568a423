/*
 * Assembles a minimal level and lets a timer win it. BuildPlaceholderLevel creates the controllers
 * and the chrome and gives the run its end panel; the run then counts play time, calls LevelEnd
 * and shows the panel when the end is announced. The stored tutorial step moves on only when the
 * level unloads.
 */
#include "content/PlaceholderLevel.h"

#include "content/LevelChrome.h"
#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/InputController.h"
#include "game/LevelController.h"
#include "game/LevelProviderManual.h"
#include "game/PauseManager.h"
#include "save/SLS.h"

namespace lw {

void PlaceholderLevelRun::Start() {
    // The listeners are registered under this object as key, so OnDestroy can remove exactly
    // these; one left behind would call into a destroyed component.
    GameC::onLevelEnd.Add(
        [this](bool) {
            if (endPanel) endPanel->SetActive(true);
        },
        this);
    GameC::onLevelUnload.Add([] { AdvanceCoreTutorial(); }, this);
}

void PlaceholderLevelRun::OnDestroy() {
    GameC::onLevelEnd.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
}

void PlaceholderLevelRun::AdvanceCoreTutorial() {
    SaveLoadData* data = SLS::TryData();
    // Without save data, or once the core tutorial is over, the stored step stays as it is.
    if (!data || !data->FTUE.CoreFTUE.Value()) return;
    auto& ftue = data->FTUE;
    const int step = ftue.CoreIndexFTUE.Value() + 1;
    ftue.CoreIndexFTUE.SetValue(step);
    GameC* game = GameC::registered();
    const LevelProviderManual* provider = game ? game->levelProvider : nullptr;
    // With three tutorial levels, going from step 1 to 2 keeps the tutorial on and going from 2 to
    // 3 ends it. It also ends when no provider can be found.
    if (!provider || step >= static_cast<int>(provider->TutorialList().size())) ftue.CoreFTUE.SetValue(false);
}

void PlaceholderLevelRun::Update() {
    // Time before the tap to start, or after the end, does not count towards the limit.
    if (LevelController::levelState != LevelState::Level) return;
    playedFor_ += Time::deltaTime();
    if (playedFor_ >= secondsToEnd)
        if (LevelController* level = LevelController::registered()) level->LevelEnd(true);
}

void BuildPlaceholderLevel(Scene& scene, const std::string& title) {
    using namespace UiBuilder;
    GameObject* root = scene.CreateObject("Level");
    auto* level = root->AddComponent<LevelController>();
    level->globalSettings = LevelControllerGlobalSettings::inst();
    root->AddComponent<PauseManager>();
    auto* run = root->AddComponent<PlaceholderLevelRun>();
    if (auto* settings = PlaceholderLevelSettings::inst()) run->secondsToEnd = settings->secondsToEnd;

    LevelChrome chrome = BuildLevelChrome(0.5f, true);
    Text* heading = Label("Title", &chrome.canvas->transform(), title, FontSize::kTitle, true);
    Place(&heading->gameObject(), {0.5f, 0.75f}, {960, 120});
    run->endPanel = chrome.endPanel;
}

}  // namespace lw
