// The persistent interface: which groups show in which state of the game, the level number, the restart
// button at the level's end, and interface rectangles over world points.

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/InputController.h"
#include "support/UiTestSupport.h"
#include "ui/GameUI.h"
#include "ui/UIContent.h"

namespace lw {
namespace {

// Builds a small interface by hand: four groups under one canvas, with the GameUI component on an
// object beside them, so hiding a group cannot switch off the component that runs them.
class GameUITest : public ::testing::Test {
protected:
    GameUITest() {
        ActivationBatch batch;
        canvas = test::MakeCanvas("Main");
        Transform* ct = &canvas->transform();
        GameObject* host = GameObject::CreateUI("GameUI", ct);
        game = GameObject::CreateUI("Game", ct);
        mainMenu = GameObject::CreateUI("MainMenu", ct);
        menu = GameObject::CreateUI("Menu", ct);
        level = GameObject::CreateUI("Level", ct);
        // The level group's first and only child, so its active flag also tells whether that group
        // is shown.
        restart = test::MakeImageAt(&level->transform(), "Restart", {0, 0, 100, 100})
                      ->gameObject()
                      .AddComponent<Button>();
        levelText =
            test::MakeRectAt(&menu->transform(), "LevelText", {0, 200, 400, 80})->AddComponent<Text>();
        // A mark that a level load replaces, so a test can tell whether the text was touched.
        levelText->SetText("-");
        ui = host->AddComponent<GameUI>();
        ui->mainCanvas = canvas;
        // Each group shows and hides its children: a child of each tells whether it is shown.
        for (GameObject* group : {game, mainMenu}) GameObject::CreateUI("Content", &group->transform());
        ui->gameUI = game->AddComponent<UIContent>();
        ui->mainMenuUI = mainMenu->AddComponent<UIContent>();
        ui->menuUI = menu->AddComponent<UIContent>();
        ui->levelUI = level->AddComponent<UIContent>();
        ui->restartButton = restart;
        ui->levelText = levelText;
    }
    // The frame must come first: GameUI has to have started before onInitComplite is raised, and
    // it reacts to level and menu signals only from that signal on.
    void Ready() {
        engine.RunFrames(1);  // Start
        GameC::onInitComplite.Invoke();
    }
    // Which of game, main menu, menu, level are shown (their first child on): "GmML" style, '-' for off.
    std::string Groups() const {
        // Needs at least one child in the group; the constructor gives one to each.
        auto on = [](GameObject* group) {
            return group->transform().children().front()->gameObject().activeSelf();
        };
        std::string s;
        s += on(game) ? 'G' : '-';
        s += on(mainMenu) ? 'm' : '-';
        s += on(menu) ? 'M' : '-';
        s += on(level) ? 'L' : '-';
        return s;
    }

    Engine engine;
    Canvas* canvas = nullptr;
    GameUI* ui = nullptr;
    GameObject *game = nullptr, *mainMenu = nullptr, *menu = nullptr, *level = nullptr;
    Button* restart = nullptr;
    Text* levelText = nullptr;
};

TEST_F(GameUITest, NothingHappensBeforeTheGameControllerHasStarted) {
    // The components have started but the init signal has not come, so the load of level 7 leaves
    // both the text and the groups as they were built.
    engine.RunFrames(1);
    GameC::onLevelLoad.Invoke(7);
    GameC::onLevelUnload.Invoke();
    EXPECT_EQ(levelText->text(), "-");
    EXPECT_EQ(Groups(), "GmML");
    GameC::onInitComplite.Invoke();
    GameC::onInitComplite.Invoke();  // a second raise does not double the handlers
    GameC::onLevelLoad.Invoke(7);
    EXPECT_EQ(levelText->text(), "Level 7");
}

TEST_F(GameUITest, GroupsFollowTheGameFromMenuThroughALevelAndBack) {
    Ready();
    struct Step {
        const char* what;
        void (*raise)();
        const char* groups;
    } steps[] = {
        {"menu loaded", [] { GameC::onMenuLoad.Invoke(); }, "GmML"},
        {"menu unloaded", [] { GameC::onMenuUnload.Invoke(); }, "--ML"},
        {"level loaded", [] { GameC::onLevelLoad.Invoke(3); }, "G-M-"},
        {"level started", [] { GameC::onLevelStart.Invoke(); }, "G--L"},
        {"level ended", [] { GameC::onLevelEnd.Invoke(false); }, "G---"},
        {"level unloaded", [] { GameC::onLevelUnload.Invoke(); }, "----"},
        {"menu loaded again", [] { GameC::onMenuLoad.Invoke(); }, "Gm--"},
    };
    // The steps build on each other. The groups begin switched on, so the level group stays on
    // through the first menu and goes off with the first level load; after the full round the same
    // menu signal gives "Gm--" instead of "GmML".
    for (const Step& s : steps) {
        s.raise();
        EXPECT_EQ(Groups(), s.groups) << s.what;
    }
    EXPECT_EQ(levelText->text(), "Level 3");
    EXPECT_TRUE(restart->interactable()) << "the level-end setting keeps restart usable";
}

// levelEndRestartDisable takes effect only together with UnloadLevel: in the third row the flag is
// on, but the level group goes away at the end and restart stays interactable.
TEST_F(GameUITest, KeepingTheLevelGroupToTheUnloadCanDisableRestartUntilTheNextLoad) {
    struct Case {
        DisableLevelUI mode;
        bool restartDisable;
        bool levelShownAfterEnd;
        bool restartUsableAfterEnd;
    } cases[] = {{DisableLevelUI::UnloadLevel, true, true, false},
                 {DisableLevelUI::UnloadLevel, false, true, true},
                 {DisableLevelUI::EndLevel, true, false, true}};
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.restartDisable);
        // Changed after Ready, so GameUI must read both settings as the signals arrive.
        ui->disableLvlUI = c.mode;
        ui->levelEndRestartDisable = c.restartDisable;
        GameC::onLevelLoad.Invoke(1);
        GameC::onLevelStart.Invoke();
        GameC::onLevelEnd.Invoke(true);
        // The group hides its children, so the button's own flag stands for the level group.
        EXPECT_EQ(restart->gameObject().activeSelf(), c.levelShownAfterEnd);
        EXPECT_EQ(restart->interactable(), c.restartUsableAfterEnd);
        GameC::onLevelUnload.Invoke();
        EXPECT_FALSE(restart->gameObject().activeSelf());
        GameC::onLevelLoad.Invoke(2);
        EXPECT_TRUE(restart->interactable()) << "usable again from the next load";
        GameC::onLevelUnload.Invoke();
    }
}

TEST_F(GameUITest, WorldPointsLandOnTheCanvasThroughTheInputControllersCamera) {
    GameObject* mainCam = GameObject::Create("MainCamera");
    mainCam->SetTag("MainCamera");
    mainCam->AddComponent<Camera>()->LookAtIso({40, 0, 40});  // not the one to use
    auto* cam = GameObject::Create("InputCamera")->AddComponent<Camera>();
    cam->LookAtIso({2, 0, 3});
    GameObject::CreateUI("Touch", &canvas->transform())->AddComponent<InputController>()->mainCamera = cam;
    Ready();
    EXPECT_EQ(ui->uiOffset, (Vector2{540, 960}));

    RectTransform* marker = test::MakeRectAt(&canvas->transform(), "Marker", {0, 0, 40, 40})->rectTransform();
    // With centred anchors the local position counts from the canvas centre.
    marker->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The tagged main camera looks at a distant place; had it been used, this point would not land
    // in the centre.
    ui->WorldToScreen(*marker, {2, 0, 3});
    EXPECT_NEAR(marker->localPosition().x, 0, 0.01f) << "the middle of the view is the canvas centre";
    EXPECT_NEAR(marker->localPosition().y, 0, 0.01f);
    ui->WorldToScreen(*marker, cam->ViewportToWorldPoint({0.75f, 0.25f, 20}));
    // Viewport x 0.75 of a 1080 wide canvas is 810, less the offset 540 gives 270; y 0.25 of 1920
    // is 480, less 960 gives -480.
    EXPECT_NEAR(marker->localPosition().x, 270, 0.05f);
    EXPECT_NEAR(marker->localPosition().y, -480, 0.05f);
    // The point lies 20 in front of the camera, but the marker stays in the canvas plane.
    EXPECT_EQ(marker->localPosition().z, 0);
}

}  // namespace
}  // namespace lw
