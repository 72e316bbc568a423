/*
 * Follows a level from the first press to its delayed end, and covers the parts around it: swipes,
 * pausing, game speed, end-of-level records and the change between walking and fight cameras. In
 * the level fixture, Build wires the controllers and logs their signals, so a test can check order
 * as well as outcome. Presses are queued as pointer events and take effect when frames run; other
 * tests call the methods or raise the static events directly. The pause, speed and camera tests
 * create their own engine and only the objects they need.
 */
#include <gtest/gtest.h>

#include "content/UiBuilder.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/GameSpeedController.h"
#include "game/InputController.h"
#include "game/LevelController.h"
#include "game/PauseManager.h"
#include "map/MaxLoopUI.h"
#include "map/PlayerLoopController.h"
#include "meta/LocationUnlockController.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/EndscreenController.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"

namespace lw {
namespace {

// A main scene with the save system and game controller, and one level scene with a level controller,
// an input controller on a full-screen touch area, and a play button.
class LevelControllerTest : public ::testing::Test {
protected:
    // Call this before using the fixture's pointers, which are null until then. The win and lose
    // delays differ, 2 s against 1 s, so the time of an end tells which one was used.
    void Build(BeginType begin) {
        settings.delayWin = 2;
        settings.delayLose = 1;
        Scene* main = engine.scenes().LoadScene(-1);
        {
            // The objects are made and wired within the batch's scope, so the settings, the begin
            // type and the play button are all in place before the block closes and the first
            // frame runs.
            ActivationBatch batch;
            GameObject* core = main->CreateObject("GameC");
            core->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
            game = core->AddComponent<GameC>();
            level = core->AddComponent<LevelController>();
            level->globalSettings = &settings;
            Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0);
            GameObject* touch = GameObject::CreateUI("TouchArea", &canvas->transform());
            UiBuilder::Stretch(touch);
            touch->AddComponent<Image>()->color = Color::Clear();
            input = touch->AddComponent<InputController>();
            input->beginType = begin;
            play = UiBuilder::TextButton("Play", &canvas->transform(), "Play");
            UiBuilder::Place(&play->gameObject(), {0.5f, 0.2f}, {400, 150});
            input->playButton = play;
        }
        // The listeners go on before the frame below, so signals raised during start-up are logged
        // too. A test that reads the log by index has to count them.
        level->onLevelStateChange.Add(
            [this](LevelState s) { log.push_back("state " + std::to_string(int(s))); });
        GameC::onLevelStart.Add([this] { log.push_back("onLevelStart"); });
        GameC::onLevelEnd.Add([this](bool won) {
            log.push_back(std::string("onLevelEnd ") + (won ? "won" : "lost"));
            // Both clocks are read at the same moment, so a test can compare the game-time delay
            // with the real one.
            endedAt = Time::time();
            endedAtReal = Time::unscaledTime();
        });
        engine.RunFrames(1);
    }
    // Down and up go into separate frames with the same pointer id and point, which makes a press
    // in place. Each call moves the engine on by two frames.
    void TapAt(const GameObject& go) {
        Vector2 at = Input::ScreenPointOf(go);
        Input::QueuePointer({0, PointerPhase::Down, at});
        engine.RunFrames(1);
        Input::QueuePointer({0, PointerPhase::Up, at});
        engine.RunFrames(1);
    }

    // The settings, log and end times stand above the engine because the controller and the
    // listeners refer to them, and members are destroyed in reverse order.
    LevelControllerGlobalSettings settings;
    std::vector<std::string> log;
    // A negative value means that onLevelEnd has not been raised; tests rely on this to see a
    // dropped end.
    double endedAt = -1;
    double endedAtReal = -1;
    Engine engine;
    GameC* game = nullptr;
    LevelController* level = nullptr;
    InputController* input = nullptr;
    Button* play = nullptr;
};

TEST_F(LevelControllerTest, TapModeStartsOnTheFirstPressEvenOnAControl) {
    Build(BeginType::Tap);
    EXPECT_EQ(LevelController::levelState, LevelState::PreLevel);
    TapAt(play->gameObject());
    EXPECT_EQ(LevelController::levelState, LevelState::Level);
    // onLevelStart listeners still see PreLevel: they run before the state change.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "onLevelStart");
    EXPECT_EQ(log[2], "state 1");
    // Read between the two presses: the first must have brought it to 1, and the second, made in
    // the Level state, must not raise it.
    int played = SLS::Data().Game.TimesPlayed.Value();
    TapAt(play->gameObject());
    EXPECT_EQ(SLS::Data().Game.TimesPlayed.Value(), played) << "presses during play start nothing";
    EXPECT_EQ(played, 1);
}

TEST_F(LevelControllerTest, ButtonModeStartsOnceFromThePlayButton) {
    Build(BeginType::Button);
    TapAt(input->gameObject());  // a press elsewhere does not start it
    EXPECT_EQ(LevelController::levelState, LevelState::PreLevel);
    int starts = 0;
    GameC::onLevelStart.Add([&] { ++starts; });
    // A real click hides the button, so the repeated press is made by raising the event itself.
    input->OnPlayButton.Invoke();
    input->OnPlayButton.Invoke();  // the listener went at the first start
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(LevelController::levelState, LevelState::Level);
    EXPECT_EQ(SLS::Data().Game.TimesPlayed.Value(), 1);
}

TEST_F(LevelControllerTest, PlayButtonClickRaisesAndHidesIt) {
    Build(BeginType::Button);
    int presses = 0;
    input->OnPlayButton.Add([&] { ++presses; });
    // Takes the whole path from pointer to button to OnPlayButton, where the test above starts at
    // the event.
    TapAt(play->gameObject());
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(play->gameObject().activeSelf());
    EXPECT_EQ(LevelController::levelState, LevelState::Level);
}

// `gameDelay` is in game seconds and does not depend on `scale`. The real wait is gameDelay /
// scale, so a win at double speed takes 2 / 2 = 1 s.
struct EndCase {
    bool won;
    float scale;
    double gameDelay;  // win 2 s, lose 1 s
};

class LevelEndTest : public LevelControllerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LevelEndTest, EndDelayRunsInGameTimeAndASecondEndIsIgnored) {
    const EndCase& c = GetParam();
    Build(BeginType::Tap);
    level->LevelStart();
    // The scale changes before LevelEnd, so the whole delay runs under it, and both start times
    // are read just before that call.
    engine.time().timeScale = c.scale;
    double gameStart = Time::time(), realStart = Time::unscaledTime();
    level->LevelEnd(c.won);
    level->LevelEnd(!c.won);  // ignored by the state machine
    EXPECT_EQ(LevelController::levelState, LevelState::PostLevel);
    // The run has to outlast the longest real wait, the 2 s of a win at normal speed.
    engine.RunFrames(240);
    // Stops here if no end came, since the -1 would otherwise go into the differences below.
    ASSERT_GE(endedAt, 0);
    EXPECT_NEAR(endedAt - gameStart, c.gameDelay, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(endedAtReal - realStart, c.gameDelay / c.scale, 1.0 / 60 + 1e-6)
        << "at double speed the delay takes half the real time";
    // The ignored second call must not produce a late end of its own, and the one entry must carry
    // the first call's result.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& e) { return e.starts_with("onLevelEnd"); }), 1);
    EXPECT_EQ(log.back(), std::string("onLevelEnd ") + (c.won ? "won" : "lost"));
}

INSTANTIATE_TEST_SUITE_P(WinLoseSpeed, LevelEndTest,
                         ::testing::Values(EndCase{true, 1, 2.0}, EndCase{true, 2, 2.0},
                                           EndCase{false, 1, 1.0}, EndCase{false, 2, 1.0}));

TEST_F(LevelControllerTest, UnloadBeforeTheEndDelayDropsTheEnd) {
    Build(BeginType::Tap);
    level->LevelStart();
    level->LevelEnd(true);
    // The controller's object goes inactive while the 2 s win delay is still running. The frames
    // that follow give an end that is still pending the time to show itself.
    level->gameObject().SetActive(false);
    engine.RunFrames(240);
    EXPECT_LT(endedAt, 0);
}

struct SwipeCase {
    Vector3 delta;
    std::optional<SwipeDirection> expected;
};

// The axis with the larger absolute value decides and its sign gives the direction: {-2, 1} is
// Left because 2 > 1. Equal sizes give no swipe, and z is ignored, so the 5 in {-1, 1, 5} does not
// break the tie. Even 0.1 is long enough.
TEST(InputControllerTest, SwipeRecognition) {
    for (SwipeCase c :
         {SwipeCase{{1, 0.5f, 0}, SwipeDirection::Right}, SwipeCase{{-2, 1, 0}, SwipeDirection::Left},
          SwipeCase{{0.2f, 1, 0}, SwipeDirection::Up}, SwipeCase{{0, -0.1f, 0}, SwipeDirection::Down},
          SwipeCase{{0, 0, 0}, std::nullopt}, SwipeCase{{1, 1, 0}, std::nullopt},
          SwipeCase{{-1, 1, 5}, std::nullopt}}) {
        EXPECT_EQ(InputController::RecognizeSwipe(c.delta), c.expected)
            << c.delta.x << "," << c.delta.y << "," << c.delta.z;
    }
}

TEST_F(LevelControllerTest, PressAndReleaseInPlaceRaisesTouchAndReleaseButNoSwipe) {
    Build(BeginType::Button);
    std::vector<std::string> got;
    input->OnTouch.Add([&] { got.push_back("touch"); });
    input->OnRelease.Add([&] { got.push_back("release"); });
    input->OnSwipe.Add([&](SwipeDirection d) { got.push_back("swipe " + std::to_string(int(d))); });
    // Both events come at the same point, so the movement is zero, which RecognizeSwipe maps to no
    // direction.
    TapAt(input->gameObject());
    EXPECT_EQ(got, (std::vector<std::string>{"touch", "release"}));
}

// Pause and Resume just set a flag, so the test can read from outside whether the manager reached
// this component.
struct Pausable : Component, IPauseable {
    bool paused = false;
    int pauses = 0;
    bool IsPaused() const override { return paused; }
    void SetPaused(bool p) override { paused = p; }
    void Pause() override { paused = true, ++pauses; }
    void Resume() override { paused = false; }
};

TEST(PauseManagerTest, ListIsTakenOnceAndPausingDoesNotCount) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    auto* first = a->AddComponent<Pausable>();
    GameObject* hidden = GameObject::Create("hidden");
    // Switched off before the component is added, so the component has never been active when the
    // manager collects its list.
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<Pausable>();
    GameObject::Create("pm")->AddComponent<PauseManager>();
    // The manager takes its list during this frame; whatever is created later stays out of it.
    engine.RunFrames(1);
    auto* late = GameObject::Create("late")->AddComponent<Pausable>();
    // Two pauses are undone by the single Resume below, which would fail if the manager kept a
    // depth.
    PauseManager::Pause();
    PauseManager::Pause();
    EXPECT_TRUE(first->paused);
    EXPECT_TRUE(inactive->paused) << "inactive components are in the list too";
    EXPECT_FALSE(late->paused) << "made after the list was taken";
    PauseManager::Resume();
    EXPECT_FALSE(first->paused);
    EXPECT_FALSE(inactive->paused);
    // From here on `first` points to a destroyed component, so only `inactive` may be read.
    DestroyImmediate(a);
    PauseManager::Pause();  // a destroyed entry is skipped, not called
    EXPECT_TRUE(inactive->paused);
}

TEST(GameSpeedControllerTest, ToggleSetsTheTimeScaleAndTheLevelEndSwitchesItOff) {
    Engine engine;
    engine.scenes().LoadScene(-1);
    Canvas* canvas = UiBuilder::MakeCanvas("Canvas", 0);
    auto* speed = GameObject::CreateUI("Speed", &canvas->transform())->AddComponent<GameSpeedController>();
    speed->speedMulti = 2;
    speed->speedText = UiBuilder::Label("Text", &canvas->transform(), "x1");
    // The first colour belongs to normal speed and the second to the fast one, as the check after
    // the toggle shows.
    speed->colors = {Color::White(), Color::Rgb(0xFFB02E)};
    auto* bg = GameObject::CreateUI("Bg", &canvas->transform())->AddComponent<Image>();
    speed->btnGraphic = bg;
    engine.RunFrames(1);
    speed->ToggleSpeed();
    EXPECT_FLOAT_EQ(Time::timeScale(), 2);
    EXPECT_EQ(speed->speedText->text(), "x2");
    EXPECT_EQ(bg->color, Color::Rgb(0xFFB02E));
    // Raised without any GameC in the scene: the speed controller listens to the static event
    // itself.
    GameC::onLevelEnd.Invoke(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(speed->speedText->text(), "x1");
    // A fraction is kept in the label, while a whole speed such as 2 reads "x2" with no decimals.
    EXPECT_EQ(GameSpeedController::SpeedLabel(1.5f), "x1.5");
    // The event is static and outlives this engine, so listeners left on it could be called by a
    // later test.
    GameC::onLevelEnd.RemoveAll();
}

// Every level end does its bookkeeping: once the core tutorial is over the loop reached becomes the
// location's top score when it beats it, and the choice screens are put away; during the core tutorial
// nothing is recorded.
TEST_F(LevelControllerTest, TheLevelEndRecordsTheTopScoreAndPutsTheChoicesAway) {
    // A loopCount of 4 means four loops are done, so the loop reached is 4 + 1 = 5. That beats 0,
    // does not beat 7, and is not recorded while the core tutorial is on.
    struct Case {
        bool coreTutorial;
        int topBefore;
        int expectedTop;
    } cases[] = {{false, 0, 5}, {false, 7, 7}, {true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coreTutorial) + " " + std::to_string(c.topBefore));
        Build(BeginType::Tap);
        GameObject* extra = GameObject::Create("Extra");
        extra->AddComponent<MaxLoopUI>();
        extra->AddComponent<PlayerLoopController>()->loopCount = 4;  // in its fifth loop
        auto* ui = extra->AddComponent<LevelUI>();
        auto* offer = extra->AddComponent<BuildSelectorControllerUI>();
        auto* items = extra->AddComponent<ItemSelectorControllerUI>();
        GameObject* offerPanel = GameObject::CreateUI("Offer");
        offer->buildSelectionUI = offerPanel;
        ui->buildSelectorUI = offer;
        ui->itemSelectorUI = items;
        // Taken anew for each case, after Build has added a save system with an empty store.
        auto& data = SLS::Data();
        data.FTUE.CoreFTUE.SetValue(c.coreTutorial);
        // Emptied and filled again, so that the score written by one case cannot reach the next.
        data.Locations.locations.clear();
        LocationUnlockController::EnsureLocations(data.Locations);
        data.Locations.locations[0].TopScore.SetValue(c.topBefore);
        engine.RunFrames(1);
        // Shown after the first frame, so that finding it hidden below is the work of LevelEnd and
        // not of start-up.
        offerPanel->SetActive(true);
        // No frame runs between this call and the checks: the bookkeeping happens inside LevelEnd
        // and does not wait for the lose delay.
        level->LevelEnd(false);
        EXPECT_EQ(data.Locations.locations[0].TopScore.Value(), c.expectedTop);
        EXPECT_FALSE(offerPanel->activeSelf()) << "the building offer is put away";
        ASSERT_NE(EndscreenController::info, nullptr);
        EXPECT_EQ(EndscreenController::info->topScore, c.expectedTop);
        EXPECT_EQ(EndscreenController::info->recorded, !c.coreTutorial);
        EXPECT_EQ(EndscreenController::info->newRecord, c.expectedTop > c.topBefore);
        // The result is static; without the reset, the null check in the next case could pass on
        // this one's data.
        EndscreenController::info.reset();
        // Removes the scene that Build loaded, and the two frames let the unload finish before the
        // next case builds its own.
        engine.scenes().UnloadSceneAsync(-1);
        engine.RunFrames(2);
    }
}

}  // namespace
}  // namespace lw

#include "combat/CombatController.h"
#include "engine/camera/VirtualCamera.h"
#include "game/CameraController.h"

namespace lw {
namespace {

// The walking and the fight views under a camera controller that waits `hold` seconds before it goes
// back to the walk.
struct Views {
    // Members are built before this body runs, so the engine exists when the first object is
    // created. The camera with the higher priority is live, so the view starts on the walk, 1
    // against 0.
    explicit Views(float hold = 0) {
        main = GameObject::Create("MainCam")->AddComponent<VirtualCamera>();
        fight = GameObject::Create("CombatCam")->AddComponent<VirtualCamera>();
        main->priority = 1;
        fight->priority = 0;
        cc = GameObject::Create("Cameras")->AddComponent<CameraController>();
        cc->mainCam = main;
        cc->combatCam = fight;
        cc->returnDelay = hold;
        engine.RunFrames(1);
    }
    Engine engine;
    VirtualCamera* main = nullptr;
    VirtualCamera* fight = nullptr;
    CameraController* cc = nullptr;
};

TEST(CameraControllerTest, FightCameraStaysLiveWhenTheNextTileFightsToo) {
    Views v;
    auto* main = v.main;
    auto* fight = v.fight;
    auto* cc = v.cc;
    CombatController::onCombatStart.Invoke();
    EXPECT_GT(fight->priority, main->priority);
    // The third field tells that the next tile has a fight too. It is the only difference from the
    // call below, which lets the view go back.
    CombatController::onCombatEnd.Invoke(CombatResultInfo{true, false, true});
    EXPECT_GT(fight->priority, main->priority) << "the next tile's fight keeps the fight camera";
    CombatController::onCombatEnd.Invoke(CombatResultInfo{true, false, false});
    EXPECT_GT(main->priority, fight->priority);
    // Destroying the controller must take its listener off the static event, or a later fight
    // would call into a dead object.
    DestroyImmediate(&cc->gameObject());
    EXPECT_EQ(CombatController::onCombatEnd.ListenerCount(), 0);
}

// With a hold, the view goes back to the walk only when no fight comes within it: the hero meeting
// enemies a tile or two on keeps the fight view instead of cutting out and back in.
TEST(CameraControllerTest, AFightSoonAfterAFightKeepsTheFightView) {
    // With no hold the view goes in, out, in and out, 4 switches. A 0.9 s hold outlasts a gap of
    // 0.5 s, so the two fights share one way in and one way out, 2 switches. A gap of 1.5 s is
    // longer than the hold and gives 4 again.
    struct Case {
        float hold;
        double gap;    // seconds between the first fight's end and the second's start
        int switches;  // in, (out, in), out
    } cases[] = {{0, 0.5, 4}, {0.9f, 0.5, 2}, {0.9f, 1.5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hold " + std::to_string(c.hold) + ", gap " + std::to_string(c.gap));
        Views v(c.hold);
        Engine& engine = v.engine;
        auto* main = v.main;
        auto* fight = v.fight;
        auto* cc = v.cc;
        CombatController::onCombatStart.Invoke();
        // The third field is false, so only the hold can keep the fight view here, not the rule
        // for the next tile.
        CombatController::onCombatEnd.Invoke(CombatResultInfo{true, false, false});
        engine.RunSeconds(c.gap);
        const bool fightViewBetween = fight->priority > main->priority;
        EXPECT_EQ(fightViewBetween, c.hold > c.gap) << "the view waits out the hold";
        CombatController::onCombatStart.Invoke();
        EXPECT_GT(fight->priority, main->priority);
        CombatController::onCombatEnd.Invoke(CombatResultInfo{true, false, false});
        // Runs a little past the hold, because the way back is due only when it is over.
        engine.RunSeconds(c.hold + 0.1);
        EXPECT_GT(main->priority, fight->priority) << "back to the walk once the hold is over";
        EXPECT_EQ(cc->switches(), c.switches);
        DestroyImmediate(&cc->gameObject());
    }
}

}  // namespace
}  // namespace lw
