/*
 * Drives the game controller through start-up, level changes, restarts and unloads on a real
 * Engine, then checks which scene stands beside the main one and what the save holds. Scene 0
 * builds the controller; the level or menu it picks from the provider's lists lands at index 1,
 * where LoadedScene reads its name. The save, the experiment flags and the GameC events are
 * reached statically, not through the fixture. Frames matter: at start-up a level is loaded only
 * after the flags settle, so the start-choice tests fill in the save before they run any.
 */
#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameC.h"
#include "game/LevelProviderManual.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/FirebaseABHelper.h"
#include "services/MemoryKeyValueStore.h"
#include "tutorial/LevelFTUEController.h"

namespace lw {
namespace {

// A main scene with the save system and the game controller, and named empty scenes for the provider.
class GameFlowTest : public ::testing::Test {
protected:
    // The flags are static, so they are reset before the offline configuration goes in. Each
    // tutorial list has its own name prefix, so the loaded scene's name alone tells which list and
    // which step were picked.
    GameFlowTest() {
        FirebaseABHelper::Reset();
        FirebaseABHelper::Configure({});  // offline
        provider.menuScene = "Menu";
        provider.tutorialScenes = {"Tut0", "Tut1", "Tut2"};
        provider.tutorialFingerScenes = {"Finger0", "Finger1", "Finger2"};
        provider.tutorialAutoScenes = {"Auto0", "Auto1", "Auto2"};
        provider.tutorialType2Scenes = {"T2_0", "T2_1"};
        provider.tutorialType2FingerScenes = {"T2F_0", "T2F_1"};
        provider.tutorialType2AutoScenes = {"T2A_0", "T2A_1"};
        provider.sceneFields = {"Vale", "Reach", "Third", "Fourth", "Fifth"};
        // Read after the lists are filled; an earlier call would have seen an unfilled provider.
        provider.levelsCount = provider.SceneCount();
        // Index 0 is kept for Main, which StartGame loads by number. The lists hold 3+3+3+2+2+2+5
        // = 20 names, so they take 1 to 20 and the menu gets 21.
        int index = 1;
        for (const auto* list :
             {&provider.tutorialScenes, &provider.tutorialFingerScenes, &provider.tutorialAutoScenes,
              &provider.tutorialType2Scenes, &provider.tutorialType2FingerScenes,
              &provider.tutorialType2AutoScenes, &provider.sceneFields})
            for (const auto& name : *list) engine.scenes().Register(index++, name, [](Scene&) {});
        engine.scenes().Register(index++, "Menu", [](Scene&) {});
        // The builder runs when the scene loads, not here, so `game` stays null until StartGame.
        // The provider is set inside it, before a frame can run.
        engine.scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(store);
            game = go->AddComponent<GameC>();
            game->levelProvider = &provider;
        });
    }
    ~GameFlowTest() override { FirebaseABHelper::Reset(); }

    void StartGame() { engine.scenes().LoadScene(0); }
    // Gives an empty name while only Main is loaded, so a comparison fails with a readable message
    // instead of reading a scene that is not there.
    std::string LoadedScene() {
        return engine.scenes().sceneCount() > 1 ? engine.scenes().GetSceneAt(1)->name() : "";
    }

    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    // Must stay above the engine: members are destroyed in reverse order, so the engine and its
    // controller go before the provider they point to.
    LevelProviderManual provider;
    Engine engine;
    GameC* game = nullptr;
};

// `level` is the stored level before the step and `expected` the one after it, in a game of five
// levels.
struct NextCase {
    int level;
    bool firstLvlOnce;
    int expected;
};

TEST_F(GameFlowTest, ChangeLevelNextWrapsByTheFirstLevelRule) {
    StartGame();
    // The results fit level % 5 + 1, lifted past the first level when that one is played once.
    // From 7 this gives 2 + 1 = 3. From 5 it gives 0 + 1 = 1, which becomes 2 with firstLvlOnce
    // and stays 1 without it.
    for (NextCase c : {NextCase{4, true, 5}, NextCase{5, true, 2}, NextCase{7, true, 3},
                       NextCase{5, false, 1}, NextCase{0, false, 1}}) {
        SLS::Data().Game.Level.SetValue(c.level);
        SLS::Data().Game.LevelDisplay.SetValue(10);
        game->levelsCount = 5;
        game->firstLvlOnce = c.firstLvlOnce;
        game->firstLvlAmount = 1;
        game->NextLevel();
        EXPECT_EQ(SLS::Data().Game.Level.Value(), c.expected) << "next from " << c.level;
        // The displayed number counts on from 10 to 11 even where the level itself wraps back.
        EXPECT_EQ(SLS::Data().Game.LevelDisplay.Value(), 11);
    }
}

TEST_F(GameFlowTest, ChangeLevelPreviousAndNumber) {
    StartGame();
    game->levelsCount = 5;
    auto& g = SLS::Data().Game;
    // Both 0 and 1 wrap back to the last level. The display is set to 5 as well, not counted down
    // from 7 to 6.
    for (int from : {0, 1}) {
        g.Level.SetValue(from);
        g.LevelDisplay.SetValue(7);
        game->PreviousLevel();
        EXPECT_EQ(g.Level.Value(), 5);
        EXPECT_EQ(g.LevelDisplay.Value(), 5);
    }
    // Away from the wrap, level and display each step down by one and keep their distance: 3 to 2
    // and 9 to 8.
    g.Level.SetValue(3);
    g.LevelDisplay.SetValue(9);
    game->PreviousLevel();
    EXPECT_EQ(g.Level.Value(), 2);
    EXPECT_EQ(g.LevelDisplay.Value(), 8);
    // Valid numbers run from 1 to 5. Anything outside must leave both values as the step above
    // left them, 2 and 8.
    for (int bad : {0, -1, 6}) {
        game->ChangeLevel(ChangeLevelMode::number, bad);
        EXPECT_EQ(g.Level.Value(), 2) << bad;
        EXPECT_EQ(g.LevelDisplay.Value(), 8) << bad;
    }
    game->ChangeLevel(ChangeLevelMode::number, 4);
    EXPECT_EQ(g.Level.Value(), 4);
    EXPECT_EQ(g.LevelDisplay.Value(), 4);
}

TEST_F(GameFlowTest, InitCompleteOneFrameAfterStartThenFirstTutorialLevelOffline) {
    std::vector<std::string> order;
    // The listeners go on before StartGame, so no start-up signal is missed. The first two stamp
    // their frame, which pins the timing as well as the order.
    GameC::onInitComplite.Add([&] { order.push_back("init@" + std::to_string(Time::frameCount())); });
    FirebaseABHelper::OnABValueReady.Add(
        [&] { order.push_back("flags@" + std::to_string(Time::frameCount())); });
    GameC::onLevelLoad.Add([&](int display) { order.push_back("load " + std::to_string(display)); });
    StartGame();
    engine.RunFrames(10);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "init@2") << "GameC starts in frame 1; the start-up signal follows one frame later";
    EXPECT_EQ(order[1], "flags@3");
    EXPECT_EQ(order[2], "load 1");
    EXPECT_EQ(LoadedScene(), "Tut0");
}

// True in `core`, `equip` or `element` means that tutorial is still to be done. `index` is the
// core tutorial's step, counted from 0. `placement` picks the plain, finger or auto list by 0, 1
// or 2, and `type2` switches to the T2 lists.
struct StartCase {
    bool type2;
    int placement;
    bool core;
    int index;
    bool equip;
    bool element;
    std::string expected;
};

class GameStartChoiceTest : public GameFlowTest, public ::testing::WithParamInterface<StartCase> {};

// No frame has run when the values are written, so the choice made later sees them and not those
// of a fresh save.
TEST_P(GameStartChoiceTest, PicksLevelOrMenu) {
    const StartCase& c = GetParam();
    StartGame();
    FirebaseABHelper::tutorialType2FTUE = c.type2;
    FirebaseABHelper::autoPlacementFTUE = c.placement;
    auto& f = SLS::Data().FTUE;
    f.CoreFTUE.SetValue(c.core);
    f.CoreIndexFTUE.SetValue(c.index);
    f.EquipFTUE.SetValue(c.equip);
    f.ElementFTUE.SetValue(c.element);
    // Flags settle offline in frame 3 and keep what the test set (the offline raise writes nothing).
    engine.RunFrames(10);
    EXPECT_EQ(LoadedScene(), c.expected);
}

// To read a row: {false, 0, true, 1, false, true} is the first variant with plain placement, the
// core tutorial at step 1 and the equip tutorial done, so tutorialScenes[1], "Tut1", is loaded.
// With the equip flag true the same row gives the menu.
INSTANTIATE_TEST_SUITE_P(
    Variants, GameStartChoiceTest,
    ::testing::Values(
        // A fresh save loads the first tutorial level in both experiment variants, from the flag's list.
        StartCase{false, 0, true, 0, true, true, "Tut0"}, StartCase{true, 0, true, 0, true, true, "T2_0"},
        StartCase{false, 1, true, 0, true, true, "Finger0"},
        StartCase{false, 2, true, 0, true, true, "Auto0"}, StartCase{true, 2, true, 0, true, true, "T2A_0"},
        // Step 1 plays on only once the equip tutorial is done; step 2 once the element tutorial is.
        StartCase{false, 0, true, 1, false, true, "Tut1"}, StartCase{false, 0, true, 1, true, true, "Menu"},
        StartCase{false, 0, true, 2, true, false, "Tut2"}, StartCase{false, 0, true, 2, true, true, "Menu"},
        StartCase{false, 0, true, 3, false, false, "Menu"},
        // With the second variant, step 1 goes to the menu whatever the equip tutorial holds.
        StartCase{true, 0, true, 1, false, true, "Menu"}, StartCase{true, 0, true, 1, true, true, "Menu"},
        // The core tutorial finished: the menu.
        StartCase{false, 0, false, 0, true, true, "Menu"}));

TEST_F(GameFlowTest, LevelLoadGoesToTheGameLevelOnceTheTutorialIsDone) {
    StartGame();
    engine.RunFrames(10);
    auto& f = SLS::Data().FTUE;
    f.CoreFTUE.SetValue(false);
    // The level indexes sceneFields from 0, so 1 is "Reach", not "Vale".
    SLS::Data().Game.Level.SetValue(1);
    game->LoadLevel();
    engine.RunFrames(5);
    EXPECT_EQ(LoadedScene(), "Reach");
    // Main and one level: the tutorial scene loaded at start-up must be gone, not left beside the
    // new one.
    EXPECT_EQ(engine.scenes().sceneCount(), 2);
    SLS::Data().Game.Level.SetValue(9);  // past the list: the level at index 1
    game->RestartLevel(false);
    engine.RunFrames(5);
    EXPECT_EQ(LoadedScene(), "Reach");
    // Second variant, step 1 with the element tutorial pending: a game level, not a tutorial.
    f.CoreFTUE.SetValue(true);
    f.CoreIndexFTUE.SetValue(1);
    f.ElementFTUE.SetValue(true);
    FirebaseABHelper::tutorialType2FTUE = true;
    // Back to 0, so that the load shows as "Vale" and cannot be mistaken for the "Reach" still
    // loaded from the steps above.
    SLS::Data().Game.Level.SetValue(0);
    game->LoadLevel();
    engine.RunFrames(5);
    EXPECT_EQ(LoadedScene(), "Vale");
}

TEST_F(GameFlowTest, RestartsCountTowardTheHintOnlyWhenAutomatic) {
    StartGame();
    engine.RunFrames(10);
    // Restarts passed true leave the count at 0. Of those passed false, the third turns the hint
    // on, not the second.
    game->RestartLevel(true);
    game->RestartLevel(true);
    EXPECT_EQ(game->_restartCount, 0);
    game->RestartLevel(false);
    game->RestartLevel(false);
    EXPECT_FALSE(game->showHint);
    game->RestartLevel(false);
    EXPECT_TRUE(game->showHint);
}

TEST_F(GameFlowTest, UnloadEventTypeDecidesWhenLevelUnloadIsRaised) {
    for (auto type : {UnloadEventType::OnUnloadBegin, UnloadEventType::OnUnloaded}) {
        provider.unloadEventType = type;
        Engine e;         // a fresh run per case
        engine.scenes();  // (the fixture's engine stays idle)
        e.scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
            game = go->AddComponent<GameC>();
            game->levelProvider = &provider;
        });
        // A fresh save starts in "Tut0" and LoadMenu goes to "Menu", so this run needs no other
        // level scenes.
        e.scenes().Register(1, "Tut0", [](Scene&) {});
        e.scenes().Register(2, "Menu", [](Scene&) {});
        e.scenes().LoadScene(0);
        e.RunFrames(10);
        ASSERT_EQ(e.scenes().sceneCount(), 2);
        // Zero means never raised. After ten frames `asked` is above zero, so a missing signal
        // fails either branch below.
        uint64_t raisedAt = 0;
        GameC::onLevelUnload.Add([&] { raisedAt = Time::frameCount(); });
        uint64_t asked = e.time().frameCount;
        game->LoadMenu();
        e.RunFrames(5);
        if (type == UnloadEventType::OnUnloadBegin)
            EXPECT_EQ(raisedAt, asked) << "raised as the unload begins";
        else
            EXPECT_GT(raisedAt, asked) << "raised once the unload has finished";
        EXPECT_EQ(e.scenes().GetSceneAt(1)->name(), "Menu");
    }
}

// Leaving a tutorial level moves the core tutorial on, whenever the provider announces the unload: as it
// begins, or once it has finished and the level's objects are gone.
TEST_F(GameFlowTest, LeavingATutorialLevelMovesTheStepOnWhateverTheUnloadEventType) {
    for (auto type : {UnloadEventType::OnUnloadBegin, UnloadEventType::OnUnloaded}) {
        SCOPED_TRACE(static_cast<int>(type));
        provider.unloadEventType = type;
        Engine e;
        e.scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
            game = go->AddComponent<GameC>();
            game->levelProvider = &provider;
        });
        int index = 1;
        // `step` is captured by value because the builder runs later, when the scene loads and the
        // loop variable is gone.
        for (int step = 0; step < 3; ++step)
            e.scenes().Register(index++, provider.tutorialScenes[static_cast<size_t>(step)], [step](Scene& s) {
                auto* tutorial = s.CreateObject("Level")->AddComponent<LevelFTUEController>();
                tutorial->idFTUE = step;
                tutorial->lastTutorialLevel = step == 2;
            });
        e.scenes().Register(index++, "Vale", [](Scene&) {});
        e.scenes().Register(index++, "Menu", [](Scene&) {});
        e.scenes().LoadScene(0);
        e.RunFrames(10);
        ASSERT_EQ(e.scenes().GetSceneAt(1)->name(), "Tut0");
        auto& ftue = SLS::Data().FTUE;
        // Leaving Tut0 stores step 1 and play loads Tut1; leaving Tut1 stores 2 and play loads
        // Tut2. Leaving Tut2 stores 3 and clears CoreFTUE, so play loads "Vale", the game level at
        // index 0.
        for (int step = 1; step <= 3; ++step) {
            game->LoadMenu();  // the end screen's way out
            e.RunFrames(5);
            EXPECT_EQ(ftue.CoreIndexFTUE.Value(), step);
            EXPECT_EQ(ftue.CoreFTUE.Value(), step < 3) << "the third tutorial level is the last";
            game->LoadLevel();  // the menu's play
            e.RunFrames(5);
            EXPECT_EQ(e.scenes().GetSceneAt(1)->name(), step < 3 ? "Tut" + std::to_string(step) : "Vale")
                << "the next tutorial level, then the game's level";
        }
        // "Vale" was registered without a LevelFTUEController, so leaving it must keep the step at
        // 3.
        game->LoadMenu();
        e.RunFrames(5);
        EXPECT_EQ(ftue.CoreIndexFTUE.Value(), 3) << "a level that is no tutorial level moves nothing on";
    }
}

}  // namespace
}  // namespace lw
