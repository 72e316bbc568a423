/*
 * Presses the QA console's controls in a started game and checks their effect on the save, the
 * loaded scene and the time scale. Scene 0 builds the controller and the console together, and the
 * fixture runs the offline start to its end, so each test begins with the first tutorial level
 * loaded. Console actions change the save at once, while a scene change shows only after more
 * frames.
 */
#include <gtest/gtest.h>

#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/DeveloperHelperController.h"
#include "game/GameC.h"
#include "game/LevelProviderManual.h"
#include "game/QAConsole.h"
#include "map/PlayerLoopController.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/FirebaseABHelper.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

class QAConsoleTest : public ::testing::Test {
protected:
    QAConsoleTest() {
        FirebaseABHelper::Reset();
        FirebaseABHelper::Configure({});
        // Just enough scenes for a start in the tutorial and two regular levels. The provider is
        // declared above the engine, so it outlives the controller that points to it.
        provider.menuScene = "Menu";
        provider.tutorialScenes = {"Tut0", "Tut1"};
        provider.sceneFields = {"Vale", "Reach"};
        provider.levelsCount = 2;
        engine.scenes().Register(1, "Menu", [](Scene&) {});
        engine.scenes().Register(2, "Tut0", [](Scene&) {});
        engine.scenes().Register(3, "Tut1", [](Scene&) {});
        engine.scenes().Register(4, "Vale", [](Scene&) {});
        engine.scenes().Register(5, "Reach", [](Scene&) {});
        engine.scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
            game = go->AddComponent<GameC>();
            game->levelProvider = &provider;
            Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0);
            qa = canvas->gameObject().AddComponent<QAConsole>();
            qa->qaPanel = GameObject::CreateUI("Panel", &canvas->transform());
            // The field hangs beside the panel, under the canvas, so hiding the panel does not
            // deactivate it.
            qa->levelInputField =
                GameObject::CreateUI("Field", qa->qaPanel->transform().parent())->AddComponent<InputField>();
            qa->ftueButton = UiBuilder::TextButton("Ftue", &canvas->transform(), "FTUE");
            qa->addCoinsButton = UiBuilder::TextButton("Add", &canvas->transform(), "+");
            qa->coinAmount = 250;
            qa->speedupMulti = 4;
            qa->qaPanel->SetActive(false);
        });
        engine.scenes().LoadScene(0);
        engine.RunFrames(10);  // offline start: the first tutorial level
    }
    ~QAConsoleTest() override { FirebaseABHelper::Reset(); }
    // Relies on a second scene being loaded, which the constructor's ten frames provide.
    std::string Loaded() { return engine.scenes().GetSceneAt(1)->name(); }

    LevelProviderManual provider;
    Engine engine;
    GameC* game = nullptr;
    QAConsole* qa = nullptr;
};

TEST_F(QAConsoleTest, FinishingTheTutorialsSendsTheNextLoadToTheRegularLevels) {
    ASSERT_EQ(Loaded(), "Tut0");
    // Set to 1 so that the check below can tell an untouched step from one reset to 0.
    SLS::Data().FTUE.CoreIndexFTUE.SetValue(1);
    qa->ftueButton->onClick.Invoke();
    EXPECT_FALSE(SLS::Data().FTUE.CoreFTUE.Value());
    EXPECT_FALSE(SLS::Data().FTUE.FuseFTUE.Value());
    EXPECT_EQ(SLS::Data().FTUE.CoreIndexFTUE.Value(), 1) << "the tutorial step is left as it was";
    // The step still says 1, yet with CoreFTUE cleared the load goes to the stored level, index 0,
    // which is "Vale".
    game->LoadLevel();
    engine.RunFrames(5);
    EXPECT_EQ(Loaded(), "Vale");
}

TEST_F(QAConsoleTest, LoadLevelParsesTheFieldAndFallsBackToTheCurrentLevel) {
    SLS::Data().FTUE.CoreFTUE.SetValue(false);
    struct Case {
        std::string text;
        std::string expected;
    };
    // "2" is a valid level number; "x" and "9" leave the level number as it is and load that level again.
    for (Case c : {Case{"2", "Reach"}, Case{"x", "Reach"}, Case{"9", "Reach"}, Case{"1", "Reach"}}) {
        // All four cases end in "Reach", for different reasons. "2" is stored as 2, one past the
        // two scenes, and falls back to index 1. "x" and "9" are refused and leave that 2 in
        // place. "1" is stored as 1, which is the index of "Reach" itself.
        qa->levelInputField->SetText(c.text);
        // Opened again for each case, because LoadLevel closes the panel even when the text is
        // refused.
        qa->qaPanel->SetActive(true);
        qa->LoadLevel();
        EXPECT_FALSE(qa->qaPanel->activeSelf());
        engine.RunFrames(5);
        EXPECT_EQ(Loaded(), c.expected) << c.text;
    }
    // Level 1 is stored as index 1, which is the second location's scene.
    EXPECT_EQ(SLS::Data().Game.Level.Value(), 1);
}

TEST_F(QAConsoleTest, CoinsSpeedAndTheOverlay) {
    // Two presses of 250 each add up to 500 on a fresh save.
    qa->addCoinsButton->onClick.Invoke();
    qa->addCoinsButton->onClick.Invoke();
    EXPECT_EQ(SLS::Data().Game.Coins.Value(), 500);
    qa->ClearCoins();
    EXPECT_EQ(SLS::Data().Game.Coins.Value(), 0);
    qa->ToggleSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 4);
    EXPECT_TRUE(qa->_speedupButtonToggled);
    qa->ToggleSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    qa->ToggleSpeed();
    // Raised directly, as no loop controller exists in this scene. Both the time scale and the
    // toggle flag must go back, or the next press would switch the wrong way.
    PlayerLoopController::onLoop.Invoke(2);  // a new loop ends the speed-up
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(qa->_speedupButtonToggled);
    FirebaseABHelper::token = "tok";
    FirebaseABHelper::autoPlacementFTUE = 2;
    FirebaseABHelper::buildUIType2 = true;
    // The token comes first, then one "name - value" line for each flag, with booleans written as
    // True or False. The flags set here are static and are cleared by the fixture's destructor.
    EXPECT_EQ(QAConsole::OverlayText(),
              "tok\nplacement_type_ftue - 2\ntutorial_type_2_ftue - False\nhide_elements_ftue - False\n"
              "build_ui_type_2 - True\n");
}

TEST_F(QAConsoleTest, DeveloperSwitches) {
    GameObject* host = GameObject::Create("Dev");
    auto* dev = host->AddComponent<DeveloperHelperController>();
    dev->qaConsole = qa;
    dev->qaButton = GameObject::Create("QAButton");
    // The button starts under Holder, itself a child of the host, so the move up to the host can
    // be seen below.
    dev->restartButtonParent = &GameObject::Create("Holder", &host->transform())->transform();
    dev->restartButton = GameObject::Create("Restart", dev->restartButtonParent);
    EXPECT_EQ(DeveloperHelperController::inst(), dev);
    dev->ActivateQA(false);
    EXPECT_FALSE(dev->GetQA());
    // Switching QA off disables the console component itself, not just the getter's answer.
    EXPECT_FALSE(qa->enabled());
    dev->ActivateRestart(false);
    EXPECT_FALSE(dev->GetRestart());
    // Switching restart off takes the button out of its holder as well as hiding it.
    EXPECT_EQ(dev->restartButton->transform().parent(), &host->transform());
    EXPECT_FALSE(dev->restartButton->activeSelf());
    dev->ActivateRestart(true);
    EXPECT_TRUE(dev->GetRestart());
}

}  // namespace
}  // namespace lw
