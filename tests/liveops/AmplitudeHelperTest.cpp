/*
 * Drives the analytics helper through a real engine and compares the recorded events, back end by
 * back end, with the expected names and properties. Boot configures the analytics service before
 * it loads the main scene, so launch events are already recorded when a test body begins; most
 * tests drain them first with TakeRecorded and then act. Actions reach the helper either through
 * static signals, such as those for levels, loops and tutorials, or by direct calls. One key-value
 * store outlives each engine, which is how a second Boot stands for the next launch of the same
 * player.
 */
#include "liveops/AmplitudeHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/GameC.h"
#include "map/PlayerLoopController.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/AnalyticsService.h"
#include "services/MemoryKeyValueStore.h"
#include "tutorial/TutorialEvents.h"
#include "ui/TabNavigation.h"

namespace lw {
namespace {

// "name" for events without properties, "name loop_id=2 ..." otherwise, per back end.
std::vector<std::string> Lines(const std::vector<AnalyticsEvent>& events, AnalyticsBackend backend,
                               std::initializer_list<const char*> keys = {"loop_id"}) {
    // Events keep their recorded order, so comparing the result also checks the sequence. A wanted
    // key that an event lacks adds nothing to its line.
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : events) {
        if (e.backend != backend) continue;
        std::string line = e.name;
        // The keys form the outer loop, so properties appear in the order the caller asks for, not
        // in the order the event holds them.
        for (const char* key : keys)
            for (const auto& [k, v] : e.props)
                if (k == key) line += " " + k + "=" + ToText(v);
        out.push_back(line);
    }
    return out;
}

const AnalyticsEvent* FindEvent(const std::vector<AnalyticsEvent>& events, AnalyticsBackend backend,
                                const std::string& name) {
    // Returns the first match, as a pointer into the caller's vector. That vector must stay alive
    // and unchanged while the pointer is used, which is why tests keep the result of TakeRecorded
    // in a local.
    for (const AnalyticsEvent& e : events)
        if (e.backend == backend && e.name == name) return &e;
    return nullptr;
}

// A main scene with the save system and the helper, as the game builds it; a level scene with a loop
// controller when a test needs one.
class AmplitudeHelperTest : public ::testing::Test {
protected:
    AmplitudeHelperTest() { Boot(); }
    ~AmplitudeHelperTest() override {
        engine.reset();
        AnalyticsService::Reset();
    }

    void Boot() {
        if (engine) {
            // Saving has to come before the engine goes, because the next engine reads its
            // progress from the shared store.
            SLS::Save();
            engine.reset();
        }
        AnalyticsService::Reset();
        engine = std::make_unique<Engine>();
        AnalyticsService::Config config;
        config.store = store.get();
        config.keepForDriver = true;
        AnalyticsService::Configure(config);
        // The lambdas run when a scene loads, not here. They refill the fixture's raw pointers, so
        // after a Boot helper points at the new component and no longer into the destroyed engine.
        engine->scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(store);
            helper = go->AddComponent<AmplitudeHelper>();
        });
        engine->scenes().Register(1, "Level", [this](Scene& s) {
            loop = s.CreateObject("Loop")->AddComponent<PlayerLoopController>();
        });
        engine->scenes().Register(
            2, "Menu", [this](Scene& s) { tabs = s.CreateObject("Tabs")->AddComponent<TabNavigation>(); });
        engine->scenes().LoadScene(0);
        // These frames let the components start, so the session events and the raised session
        // count are in place before the test continues.
        engine->RunFrames(2);
    }

    // The level loads as the level provider reports it, and its loop controller raises loop 0 on its own.
    void LoadLevel() {
        // The scene loads asynchronously, so a frame must pass before loop is set and the level is
        // announced. The three frames after the signal give the controller time to raise loop 0,
        // which is reported as loop_started with loop_id 1.
        engine->scenes().LoadSceneAsync(1);
        engine->RunFrames(1);
        GameC::onLevelLoad.Invoke(SLS::Data().Game.LevelDisplay.Value());
        engine->RunFrames(3);
    }

    // Declared before engine, so it is destroyed after it. Its initializer also runs before the
    // constructor body calls Boot, which hands out both the shared pointer and a raw one.
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    std::unique_ptr<Engine> engine;
    AmplitudeHelper* helper = nullptr;
    PlayerLoopController* loop = nullptr;
    TabNavigation* tabs = nullptr;
};

TEST_F(AmplitudeHelperTest, TutorialsAndTheMenuTabsReportThroughTheirOwnEvents) {
    engine->scenes().LoadSceneAsync(2);
    engine->RunFrames(2);
    ASSERT_NE(tabs, nullptr);
    // Throws away the session events from Boot, so that the list below holds only what the signals
    // cause.
    AnalyticsService::TakeRecorded();
    // Block and part indices count from zero while event names count from one: block 0 gives
    // tutorial_1_started and part 2 gives tutorial_part_3.
    TutorialEvents::onBlockStart.Invoke(0);
    TutorialEvents::onPart.Invoke(2);
    TutorialEvents::onBlockEnd.Invoke(0);
    tabs->onTabSelection.Invoke(2);
    // An index without a tab name still reports an event, under undefined_block, rather than being
    // dropped.
    tabs->onTabSelection.Invoke(9);
    EXPECT_EQ(Lines(AnalyticsService::TakeRecorded(), AnalyticsBackend::Product),
              (std::vector<std::string>{"tutorial_1_started", "tutorial_part_3", "tutorial_1_completed",
                                        "map_block", "undefined_block"}));
}

TEST_F(AmplitudeHelperTest, FirstLaunchReportsTheFirstSessionThenEveryLaunchItsCount) {
    auto events = AnalyticsService::TakeRecorded();
    // The first launch sends two events, both with count 1. The stored count moves on afterwards,
    // which is why it already reads 2 at the end of this block.
    EXPECT_EQ(Lines(events, AnalyticsBackend::Product, {"session_count"}),
              (std::vector<std::string>{"session_first session_count=1", "session_started session_count=1"}));
    EXPECT_EQ(Lines(events, AnalyticsBackend::App, {"session_count"}),
              Lines(events, AnalyticsBackend::Product, {"session_count"}));
    // The app back end receives the same session event with its count as text and with custom_id,
    // the device id, as a second property.
    const AnalyticsEvent* app = FindEvent(events, AnalyticsBackend::App, "session_started");
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->props.size(), 2u);
    EXPECT_EQ(app->props[0].first, "session_count");
    EXPECT_TRUE(std::holds_alternative<std::string>(app->props[0].second)) << "the app back end gets text";
    EXPECT_EQ(app->props[1].first, "custom_id");
    EXPECT_EQ(ToText(app->props[1].second), AnalyticsService::deviceId());
    EXPECT_EQ(SLS::Data().Game.SessionCount.Value(), 2);

    // Boot saves the count of 2 and starts again: this launch reports 2, stores 3 and sends no
    // session_first.
    Boot();
    events = AnalyticsService::TakeRecorded();
    EXPECT_EQ(Lines(events, AnalyticsBackend::Product, {"session_count"}),
              (std::vector<std::string>{"session_started session_count=2"}));
    EXPECT_EQ(SLS::Data().Game.SessionCount.Value(), 3);
}

TEST_F(AmplitudeHelperTest, ThreeLapsWonReportLoopsInOrderAndTheWinToTheProductBackEndOnly) {
    // The balances are set before the level loads because level_started and loop_started carry
    // them as they stand at that moment.
    SLS::Data().Game.Energy.SetValue(140);
    SLS::Data().Game.Coins.SetValue(25);
    SLS::Data().Game.Crystals.SetValue(3);
    AnalyticsService::TakeRecorded();
    LoadLevel();
    // Each signal carries the number of laps finished and yields two events, the start of the next
    // loop first. Lap 1 gives loop_started 2 and then loop_completed 1; lap 3 gives loop_started 4
    // and loop_completed 3.
    for (int lap = 1; lap <= 3; ++lap) PlayerLoopController::onLoop.Invoke(lap);
    GameC::onLevelEnd.Invoke(true);
    const auto events = AnalyticsService::TakeRecorded();
    const std::vector<std::string> expected = {"level_started",          "loop_started loop_id=1",
                                               "loop_started loop_id=2", "loop_completed loop_id=1",
                                               "loop_started loop_id=3", "loop_completed loop_id=2",
                                               "loop_started loop_id=4", "loop_completed loop_id=3"};
    std::vector<std::string> withWin = expected;
    withWin.push_back("level_completed");
    EXPECT_EQ(Lines(events, AnalyticsBackend::Product), withWin);
    EXPECT_EQ(Lines(events, AnalyticsBackend::App), expected) << "the app back end never hears of a win";

    const AnalyticsEvent* started = FindEvent(events, AnalyticsBackend::Product, "level_started");
    ASSERT_NE(started, nullptr);
    // Comparing the dumped text pins the property order and the value types together: the product
    // back end gets numbers, while the app back end below gets the same kind of values as strings.
    EXPECT_EQ(ToJson(started->props).dump(),
              R"({"level_id":1,"current_energy":140,"current_soft":25,"current_hard":3})");
    const AnalyticsEvent* loopStarted = FindEvent(events, AnalyticsBackend::App, "loop_started");
    ASSERT_NE(loopStarted, nullptr);
    EXPECT_EQ(
        ToJson(loopStarted->props).dump(),
        R"({"loop_id":"1","loop_id_permanent":"1","current_energy":"140","current_soft":"25","current_hard":"3"})");
}

TEST_F(AmplitudeHelperTest, LosingInTheSecondLapReportsLoopTwoFailed) {
    LoadLevel();
    PlayerLoopController::onLoop.Invoke(1);
    ASSERT_NE(loop, nullptr);
    // A failure is reported from the controller's own counter plus one, so a loopCount of 1 gives
    // loop_id 2, the lap being run when the player lost.
    loop->loopCount = 1;
    AnalyticsService::TakeRecorded();
    GameC::onLevelEnd.Invoke(false);
    const auto events = AnalyticsService::TakeRecorded();
    EXPECT_EQ(Lines(events, AnalyticsBackend::Product), (std::vector<std::string>{"loop_failed loop_id=2"}));
    EXPECT_EQ(Lines(events, AnalyticsBackend::App), (std::vector<std::string>{"loop_failed loop_id=2"}));
}

TEST_F(AmplitudeHelperTest, ALevelLoadedAgainListensToItsLoopsOnce) {
    LoadLevel();
    // onLoop is a static signal that outlives the level scene. If the helper added a listener on
    // each load, the single lap below would be reported several times instead of once.
    engine->scenes().UnloadSceneAsync(1);
    engine->RunFrames(2);
    LoadLevel();
    GameC::onLevelLoad.Invoke(1);  // a second report of the same load adds no second listener
    AnalyticsService::TakeRecorded();
    PlayerLoopController::onLoop.Invoke(1);
    EXPECT_EQ(Lines(AnalyticsService::TakeRecorded(), AnalyticsBackend::Product),
              (std::vector<std::string>{"loop_started loop_id=2", "loop_completed loop_id=1"}));
}

TEST_F(AmplitudeHelperTest, ScreensTutorialsAndRewardsUseTheirNames) {
    AnalyticsService::TakeRecorded();
    // Ids 0 to 3 have names of their own. Both 7, above the range, and -1, below it, fall back to
    // undefined_block.
    for (int id : {0, 1, 2, 3, 7, -1}) helper->ScreenChange(id);
    helper->Fuse();
    helper->FTUEStartBlock(0);
    helper->FTUEPart(4);
    helper->FTUEEndBlock(2);
    helper->RewardStart();
    helper->RewardComplete();
    helper->RewardPlusButtonStart();
    helper->RewardPlusButtonComplete();
    // The location id is reported as given, 1 for 1, unlike the tutorial indices above, which are
    // raised by one.
    helper->LocationUnlock(1);
    helper->MenuChestOpen();
    EXPECT_EQ(
        Lines(AnalyticsService::TakeRecorded(), AnalyticsBackend::Product, {"placement", "location_id"}),
        (std::vector<std::string>{
            "inventory_block", "fuse_block", "map_block", "shop_block", "undefined_block", "undefined_block",
            "fuse_used", "tutorial_1_started", "tutorial_part_5", "tutorial_3_completed",
            "rewarded_started placement=play_button", "rewarded_complete placement=play_button",
            "rewarded_started placement=plus_button", "rewarded_complete placement=plus_button",
            "location_unlock location_id=1", "shop_chest_unlock"}));
}

TEST_F(AmplitudeHelperTest, SpeedUpAndChestReportTheLoopWithoutTheOneAdded) {
    LoadLevel();
    // Here loop_id is the plain loopCount, 3, where a failed level would report 4. The permanent
    // id comes from the saved total, 17.
    loop->loopCount = 3;
    SLS::Data().Game.TotalLoopCount.SetValue(17);
    Time::SetTimeScale(2);
    AnalyticsService::TakeRecorded();
    helper->SpeedUp();
    helper->BoxOpen(4);
    // The time scale is global, so it goes back to 1 before the first assertion. An ASSERT leaves
    // the test at once and would otherwise carry double speed into later tests.
    Time::SetTimeScale(1);
    const auto events = AnalyticsService::TakeRecorded();
    const AnalyticsEvent* x2 = FindEvent(events, AnalyticsBackend::Product, "x2_used");
    ASSERT_NE(x2, nullptr);
    EXPECT_EQ(ToJson(x2->props).dump(), R"({"loop_id":3,"loop_id_permanent":17,"game_speed":2.0})");
    const AnalyticsEvent* box = FindEvent(events, AnalyticsBackend::Product, "box_opened");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ToJson(box->props).dump(), R"({"loop_id":3,"loop_id_permanent":17,"type":4})");
    const AnalyticsEvent* appX2 = FindEvent(events, AnalyticsBackend::App, "x2_used");
    ASSERT_NE(appX2, nullptr);
    // The third property is game_speed. As text for the app back end it reads "2", whereas the
    // product JSON above prints the number as 2.0.
    EXPECT_EQ(ToText(appX2->props[2].second), "2");
}

TEST(AmplitudeHelperPowerText, KindElementRarenessAndLevel) {
    AttackSettings area;
    area.area = true;
    area.element = Element::Fire;
    area.rareness = 2;
    area.level = 3;
    // Leaves area, rareness and level at their defaults, which shows up in the text as Target, 0
    // and 1.
    AttackSettings target;
    target.element = Element::Earth;
    DefenceSettings defence;
    defence.element = Element::Water;
    defence.rareness = 1;
    defence.level = 1;
    // The text is built as kind, element, rareness and level joined by underscores: a fire area
    // attack of rareness 2 and level 3 ends in Fire_2_3.
    EXPECT_EQ(AmplitudeHelper::PowerTypeText(area), "AttackAttackArea_Fire_2_3");
    EXPECT_EQ(AmplitudeHelper::PowerTypeText(target), "AttackAttackTarget_Earth_0_1");
    EXPECT_EQ(AmplitudeHelper::PowerTypeText(defence), "Defence_Water_1_1");
}

}  // namespace
}  // namespace lw
