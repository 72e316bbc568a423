#include "content/PlaceholderLevel.h"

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
#include "game/PauseManager.h"

namespace lw {

void PlaceholderLevelRun::Start() {
    GameC::onLevelEnd.Add(
        [this](bool) {
            if (endPanel) endPanel->SetActive(true);
        },
        this);
}

void PlaceholderLevelRun::OnDestroy() { GameC::onLevelEnd.RemoveByKey(this); }

void PlaceholderLevelRun::Update() {
    if (LevelController::levelState != LevelState::Level) return;
    if (startHint && startHint->activeSelf()) startHint->SetActive(false);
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

    Canvas* canvas = MakeCanvas("Canvas", 0);
    Transform* ct = &canvas->transform();
    // The touch area lies behind every control and feeds the input controller.
    GameObject* touch = GameObject::CreateUI("TouchArea", ct);
    Stretch(touch);
    touch->AddComponent<Image>()->color = Color::Clear();
    touch->AddComponent<InputController>()->beginType = BeginType::Tap;

    Text* heading = Label("Title", ct, title, FontSize::kTitle, true);
    Place(&heading->gameObject(), {0.5f, 0.75f}, {960, 120});
    Text* hint = Label("StartHint", ct, "Tap to start", FontSize::kHeader);
    Place(&hint->gameObject(), {0.5f, 0.5f}, {960, 100});
    run->startHint = &hint->gameObject();

    Image* panel = Panel("EndPanel", ct);
    Place(&panel->gameObject(), {0.5f, 0.5f}, {800, 520});
    Text* won = Label("Result", &panel->transform(), "Level complete", FontSize::kHeader, true);
    Place(&won->gameObject(), {0.5f, 0.7f}, {720, 100});
    Button* next = TextButton("ContinueButton", &panel->transform(), "Continue");
    Place(&next->gameObject(), {0.5f, 0.28f}, {480, 140});
    next->onClick.Add([] {
        if (GameC* game = GameC::inst()) game->LoadMenu();
    });
    panel->gameObject().SetActive(false);
    run->endPanel = &panel->gameObject();
}

}  // namespace lw
