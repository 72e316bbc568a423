// The level's own rules on the real level scenes: the boss building is always placed when its loop comes,
// on every map of both locations, whatever the other rules find to place.
#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "autoplay/AutoPlayer.h"
#include "build/Build.h"
#include "build/BuildLevel.h"
#include "build/BuildTable.h"
#include "build/SlotBuild.h"
#include "combat/Killable.h"
#include "content/LevelSceneSettings.h"
#include "content/MapTileSet.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "game/GameC.h"
#include "map/MapController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "map/PlayerLoopSettings.h"
#include "map/Tile.h"
#include "save/SLS.h"
#include "sim/Simulator.h"

namespace lw {
namespace {

// One row of the parameter table. The location goes into the save to choose which level loads, the
// draft picks one of that location's maps, and the scene name finds the level settings the test
// alters, so scene and location have to name the same level.
struct RuleCase {
    const char* scene;
    int location;
    int draft;
    unsigned seed;
    bool emptyTable;  // the level's table has nothing it may build (every building unlocked too late)
};

class BossBuildingTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(BossBuildingTest, TheBossBuildingStandsOnTheFireplaceFromItsLoop) {
    const RuleCase c = GetParam();
    GameApp app;
    AppOptions options;
    options.headless = true;
    options.seed = c.seed;
    options.now = "2024-06-01T12:00:00Z";
    options.saveFile = Simulator::DefaultSaveFile(GameApp::DefaultAssetsDir());
    std::string error;
    ASSERT_TRUE(app.Boot(options, error)) << error;
    LevelSceneSettings* level = nullptr;
    // The search has to follow Boot, since it goes through the current asset database. The changes
    // below are made in the loaded assets in memory, and they come before LoadLevel so that the
    // level is built from them.
    for (LevelSceneSettings* l : AssetDatabase::Current()->All<LevelSceneSettings>())
        if (l->scene == c.scene) level = l;
    ASSERT_NE(level, nullptr);
    level->tileSet->draftIndex = c.draft;
    if (c.emptyTable)
        for (BuildElemet& group : level->buildTable->builds)
            for (BuildLevel& b : group.builds) b.minLevel = 99;

    Engine& engine = app.engine();
    for (int i = 0; i < 600 && !GameC::registered(); ++i) engine.RunFrames(1);
    engine.RunFrames(30);
    // LoadLevel takes no argument here, so the location has to be in the save data before the
    // call.
    SLS::Data().Game.Level.SetValue(c.location);
    GameC::inst()->LoadLevel();
    for (int i = 0; i < 600 && !PlayerLoopController::registered(); ++i) engine.RunFrames(1);
    PlayerLoopController* loop = PlayerLoopController::registered();
    ASSERT_NE(loop, nullptr);
    AutoPlayer player(engine);
    player.SetOn(true);
    engine.RunFrames(5);
    loop->player->killable->GodMode();  // the hero must live to see the boss's loop

    // The boss's loop is counted back from the total: with 10 loops it is loop 8.
    const int bossLoop = loop->settings->totalLoopCount - 2;
    SlotBuild* fireplace = MapController::inst()->road.front()->GetSlot<SlotBuild>();
    ASSERT_NE(fireplace, nullptr);
    int frames = 0;
    // The limit is 108000 frames, so a hero who gets stuck fails the assertion after the loop
    // instead of hanging the test. The loop count is read again after the frame because the frame
    // that reaches the boss's loop may already place the building.
    while (loop->loopCount < bossLoop && frames++ < 60 * 1800) {
        engine.RunFrames(1);
        if (loop->loopCount < bossLoop)
            ASSERT_FALSE(fireplace->IsOccupied()) << "not before its loop (" << loop->loopCount << ")";
    }
    ASSERT_EQ(loop->loopCount, bossLoop) << "the hero walked to the boss's loop";
    engine.RunFrames(1);
    ASSERT_TRUE(fireplace->IsOccupied()) << "placed at the start of loop " << bossLoop;
    const Build* boss = fireplace->build.get();
    ASSERT_NE(boss->prefab, nullptr);
    EXPECT_EQ(boss->prefab->name, level->bossBuild->name);
}

INSTANTIATE_TEST_SUITE_P(
    EveryDraft, BossBuildingTest,
    ::testing::Values(RuleCase{"VerdantVale", 0, 0, 1, false}, RuleCase{"VerdantVale", 0, 1, 2, false},
                      RuleCase{"VerdantVale", 0, 2, 3, false}, RuleCase{"VerdantVale", 0, 3, 4, false},
                      RuleCase{"AshenReach", 1, 0, 5, false}, RuleCase{"AshenReach", 1, 1, 6, false},
                      RuleCase{"AshenReach", 1, 2, 7, false}, RuleCase{"AshenReach", 1, 3, 8, false},
                      RuleCase{"VerdantVale", 0, 0, 9, true}, RuleCase{"AshenReach", 1, 2, 10, true}),
    [](const auto& info) {
        // Test names must be unique within the suite and free of punctuation. The ninth row
        // becomes VerdantVale0Seed9NothingElseToBuild.
        return std::string(info.param.scene) + std::to_string(info.param.draft) + "Seed" +
               std::to_string(info.param.seed) + (info.param.emptyTable ? "NothingElseToBuild" : "");
    });

}  // namespace
}  // namespace lw
