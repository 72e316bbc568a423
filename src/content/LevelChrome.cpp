/*
 * Builds the canvas that lies over a level's world and returns pointers to the parts that the
 * scene builder goes on to wire. The full-screen touch area is made first, so that later controls
 * lie in front of it. The start hint watches the shared level state by itself and needs no call
 * from outside.
 */
#include "content/LevelChrome.h"

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/InputController.h"
#include "game/LevelController.h"
#include "game/LevelKeys.h"

namespace lw {

void LevelStartHint::Update() {
    // Nothing here switches the hint on again, so leaving PreLevel hides it for good.
    if (LevelController::levelState != LevelState::PreLevel) gameObject().SetActive(false);
}

LevelChrome BuildLevelChrome(float hintHeight, bool endPanel) {
    using namespace UiBuilder;
    LevelChrome chrome;
    chrome.canvas = MakeCanvas("Canvas", 0);
    Transform* ct = &chrome.canvas->transform();
    GameObject* touch = GameObject::CreateUI("TouchArea", ct);
    Stretch(touch);
    // Fully transparent, but the image is still needed as the surface that receives touches.
    touch->AddComponent<Image>()->color = Color::Clear();
    touch->AddComponent<InputController>()->beginType = BeginType::Tap;

    Text* hint = Label("StartHint", ct, "Tap to start", FontSize::kHeader);
    Place(&hint->gameObject(), {0.5f, hintHeight}, {960, 100});
    hint->gameObject().AddComponent<LevelStartHint>();
    chrome.keys = chrome.canvas->gameObject().AddComponent<LevelKeys>();
    // On this path endPanel and result stay null and both button lists of the keys stay empty;
    // BuildLevelScene comes this way and fills the lists itself.
    if (!endPanel) return chrome;

    Image* panel = Panel("EndPanel", ct);
    Place(&panel->gameObject(), {0.5f, 0.5f}, {800, 520});
    chrome.result = Label("Result", &panel->transform(), "Level complete", FontSize::kHeader, true);
    Place(&chrome.result->gameObject(), {0.5f, 0.7f}, {720, 100});
    Button* next = TextButton(kContinueButtonName, &panel->transform(), "Continue");
    Place(&next->gameObject(), {0.5f, 0.28f}, {480, 140});
    // The game is looked up at the click, not while building; without one the click does nothing.
    next->onClick.Add([] {
        if (GameC* game = GameC::inst()) game->LoadMenu();
    });
    chrome.keys->playButtons.push_back(next);
    chrome.keys->backButtons.push_back(next);
    panel->gameObject().SetActive(false);
    chrome.endPanel = &panel->gameObject();
    return chrome;
}

}  // namespace lw
