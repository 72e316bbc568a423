/*
 * Builds the main scene's two interface canvases in code: the level groups under a GameUI, and the
 * pause screen under a PauseMenuController. BuildGameInterface makes the level canvas first,
 * because BuildPause needs the pause button that lives there. The parts are joined by plain
 * pointers, and the returned GameInterface owns nothing: the objects belong to the scene.
 */
#include "content/GameInterface.h"

#include "content/MenuSettings.h"
#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BlurControllerUI.h"
#include "ui/GameUI.h"
#include "ui/MenuUI.h"
#include "ui/PauseMenuController.h"
#include "ui/PopupUI.h"
#include "ui/UIContent.h"

namespace lw {

namespace {

using namespace UiBuilder;

constexpr int kInterfaceOrder = 15;  // above the level's hero panel (10), below its choice screens (20)
// Higher than the choice screens (20), so the pause screen covers them too.
constexpr int kPauseOrder = 40;

// An icon button: a round plate with a picture.
Button* IconButton(const std::string& name, Transform* parent, const std::string& sprite, float side) {
    GameObject* go = GameObject::CreateUI(name, parent);
    auto* plate = go->AddComponent<Image>();
    plate->color = Palette::kPanel;
    // Half the side makes the square plate a circle. The plate is not sized here, so the caller
    // must place it at the same side: 104 gives a radius of 52.
    plate->cornerRadius = side / 2;
    plate->rimWidth = 3;
    plate->rimColor = Palette::kRim;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = plate;
    Image* icon = Box("Icon", &go->transform(), Palette::kText);
    icon->SetSprite(sprite);
    icon->preserveAspect = true;
    Stretch(&icon->gameObject(), side * 0.22f);
    return button;
}

UIContent* Group(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateUI(name, parent);
    Stretch(go);
    return go->AddComponent<UIContent>();
}

// Switches off the direct children and leaves the group itself active. A child added after this
// call is not hidden by it.
void HideChildren(UIContent* group) {
    for (Transform* child : group->transform().children()) child->gameObject().SetActive(false);
}

PauseMenuController* BuildPause(const MenuSettings& s, Button* pauseButton) {
    Canvas* canvas = MakeCanvas("Pause", kPauseOrder);
    Transform* ct = &canvas->transform();
    GameObject* screen = GameObject::CreateUI("Screen", ct);
    Stretch(screen);
    GameObject* shade = GameObject::CreateUI("Shade", &screen->transform());
    Stretch(shade);
    auto* backdrop = shade->AddComponent<Backdrop>();
    // The blur and the pause controller sit on the canvas object, not on Screen, so they stay
    // active while Screen is hidden.
    auto* blur = canvas->gameObject().AddComponent<BlurControllerUI>();
    blur->fadeBg = shade;

    Image* panel = Panel("Panel", &screen->transform());
    Place(&panel->gameObject(), {0.5f, 0.5f}, {760, 720});
    Transform* pt = &panel->transform();
    Text* title = Label("Title", pt, s.pauseTitle, FontSize::kTitle, true);
    // The offsets run down from the panel's top edge: the title covers 70 to 180, Resume 250 to
    // 400 and Home 450 to 600, which leaves 120 of the 720 free below.
    Place(&title->gameObject(), {0.5f, 1}, {680, 110}, {0, -70}, {0.5f, 1});
    Button* resume = TextButton("ResumeButton", pt, s.resumeText);
    Place(&resume->gameObject(), {0.5f, 1}, {520, 150}, {0, -250}, {0.5f, 1});
    Button* home = TextButton("HomeButton", pt, s.homeText, Palette::kNegative);
    Place(&home->gameObject(), {0.5f, 1}, {520, 150}, {0, -450}, {0.5f, 1});

    auto* popup = screen->AddComponent<PopupUI>();
    popup->shade = backdrop;
    popup->panel = panel->gameObject().rectTransform();
    // Keeps the pop-up's animation independent of the game's time scale.
    popup->unscaledTime = true;
    auto* pause = canvas->gameObject().AddComponent<PauseMenuController>();
    pause->pauseMenuUI = screen;
    pause->homeButton = &home->gameObject();
    pause->pauseButton = pauseButton;
    pause->popup = popup;
    resume->onClick.Add([pause] { pause->UnpauseGame(); });
    home->onClick.Add([pause] { pause->StopGame(); });
    screen->SetActive(false);
    return pause;
}

}  // namespace

GameInterface BuildGameInterface(const MenuSettings& s) {
    // Declared first so that its scope covers all the objects built below, those of BuildPause
    // included.
    ActivationBatch batch;
    GameInterface out;
    Canvas* canvas = MakeCanvas("UI", kInterfaceOrder);
    Transform* ct = &canvas->transform();
    auto* ui = canvas->gameObject().AddComponent<GameUI>();
    ui->mainCanvas = canvas;
    ui->levelFormat = s.levelNumberFormat;

    UIContent* game = Group("Game", ct);
    ui->gameUI = game;
    UIContent* levelStart = Group("LevelStart", &game->transform());
    levelStart->gameObject().AddComponent<MenuUI>();
    ui->menuUI = levelStart;
    Text* number = Label("LevelNumber", &levelStart->transform(), "", FontSize::kHeader, true);
    Place(&number->gameObject(), {0.5f, 0.42f}, {900, 90}, {0, 120});
    ui->levelText = number;
    // Has to follow the label's creation, or the number would show from the start.
    HideChildren(levelStart);

    UIContent* levelRun = Group("LevelRun", &game->transform());
    ui->levelUI = levelRun;
    Button* pauseButton = IconButton("PauseButton", &levelRun->transform(), s.pauseIcon, 104);
    // Anchor and pivot are both the top right corner, so the button's own corner lies 28 in from
    // the right and 424 down.
    Place(&pauseButton->gameObject(), {1, 1}, {104, 104}, {-28, -424}, {1, 1});
    ui->settingsUI = &pauseButton->gameObject();
    HideChildren(levelRun);

    out.gameUI = ui;
    out.pause = BuildPause(s, pauseButton);
    return out;
}

}  // namespace lw
