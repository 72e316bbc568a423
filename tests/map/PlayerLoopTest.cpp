/*
 * Plays whole levels on a small ring road and checks how the player loop counts tiles and loops,
 * runs its input sequence, waits for fights and stops. LoopLevel builds the scene, subscribes to
 * the loop's static events and records what they report in a text log and in lists of tiles, loops
 * and positions. A test calls Build, then Begin to start the walk, advances the engine until a
 * condition holds, and reads those records. Fights are either signalled by the test through
 * onCombatEnd or fought by a real combat controller. The last tests cover the power multiplier,
 * the loop label and the top score.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatController.h"
#include "combat/CombatSettings.h"
#include "combat/CombatTestSupport.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/LevelController.h"
#include "game/PauseManager.h"
#include "map/EnemyController.h"
#include "map/IPlayerChoice.h"
#include "map/LoopUI.h"
#include "map/MapTestSupport.h"
#include "map/MaxLoopUI.h"
#include "map/MovementController.h"
#include "map/MovementSettings.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "map/PlayerLoopSettings.h"
#include "powers/PowerMultiplayers.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

// A choice that waits for the test to answer it.
struct FakeChoice : IPlayerChoice {
    std::string name;
    // Must be set before ShowChoice runs, which writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    bool has = true;
    // The callback that lets the sequence go on, kept from ShowChoice until Answer.
    std::function<void()> pending;
    bool HasChoice() const override { return has; }
    void ShowChoice(std::function<void()> done) override {
        log->push_back("ask " + name);
        pending = std::move(done);
    }
    // Needs an earlier ShowChoice, as calling an empty std::function throws. The callback is moved
    // out and the field cleared before the call, so that a new ShowChoice made from inside done()
    // can store its own callback without having it wiped afterwards.
    void Answer() {
        auto done = std::move(pending);
        pending = nullptr;
        done();
    }
};

// A level on the 3 by 3 ring: save system, level controller, pause manager, the map, a hero walking a
// tile in 0.1 s, and the player loop. The fight is the combat controller's signal, raised by the test:
// with no combat controller in the level, the loop stops the hero on a tile with enemies and waits for
// onCombatEnd.
struct LoopLevel {
    ~LoopLevel() {
        // The events are static and outlive this object, while the listeners capture `this`. They
        // are removed by the key they were added with, or the next level would call into a
        // destroyed one.
        PlayerLoopController::onNewTile.RemoveByKey(this);
        PlayerLoopController::onLoop.RemoveByKey(this);
        PlayerLoopController::onInputSequenceStart.RemoveByKey(this);
        PlayerLoopController::onInputSequenceEnd.RemoveByKey(this);
    }
    // With `heroStats`, the level fights for real: a combat controller and a hero made of the combat
    // components with these numbers.
    void Build(int totalLoopCount, std::function<void(PlayerLoopController&)> configure = {},
               const Stats* heroStats = nullptr) {
        loopSettings.totalLoopCount = totalLoopCount;
        // The two delays add up to the 1 s that a sequence lasts when there is nothing to ask.
        loopSettings.delayPlayerUI = 0.5f;
        loopSettings.loopMoveDelay = 0.5f;
        moveSettings.moveSpeed = 10;
        moveSettings.rotationDuration = 0.05f;
        // The ring is the border of a 3 by 3 grid, which gives a road of 8 tiles.
        draft = test::DraftFromCells(3, 3, test::Ring3(), {1, 0}, Direction::right);
        Scene* scene = engine.scenes().LoadScene(-1);
        {
            // Objects are created and wired to each other inside this block; the batch ends with
            // it, before the listeners are added and the first frames run.
            ActivationBatch batch;
            GameObject* core = scene->CreateObject("Level");
            core->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
            level = core->AddComponent<LevelController>();
            core->AddComponent<PauseManager>();
            map.BuildIn(scene, draft.get());
            GameObject* hero = nullptr;
            if (heroStats) {
                combatSettings.preCombatDelay = 0.5f;
                combatSettings.postCombatDelay = 1.0f;
                combatSettings.enemyAttackDelay = {0.25f, 0.25f};
                // Stays null without heroStats, and that null is what the loop receives as combatC
                // further down.
                combat = scene->CreateObject("Combat")->AddComponent<CombatController>();
                combat->settings = &combatSettings;
                hero = test::MakeFighter<PlayerController>("Hero", *heroStats, "Player").go;
            } else {
                hero = scene->CreateObject("Hero");
                hero->AddComponent<PlayerController>();
            }
            player = hero->GetComponent<PlayerController>();
            movement = hero->AddComponent<MovementController>();
            movement->settings = &moveSettings;
            player->movement = movement;
            loop = scene->CreateObject("PlayerLoop")->AddComponent<PlayerLoopController>();
            loop->mapC = map.map;
            loop->player = player;
            loop->combatC = combat;
            loop->settings = &loopSettings;
            // Runs last in the batch, so a test can override the wiring done above.
            if (configure) configure(*loop);
        }
        // Subscribed before the first frames run, or loop 0 would go unrecorded. The count is
        // copied here because the controller changes it again after the announcement.
        PlayerLoopController::onNewTile.Add(
            [this](Tile* t) {
                tiles.push_back(t);
                counts.push_back(loop->tileCount);
                log.push_back("tile " + std::to_string(loop->tileCount));
                // Called after the records are updated, so a hook sees the current tile already
                // included in `tiles`.
                if (onTile) onTile(loop->tileCount);
            },
            this);
        PlayerLoopController::onLoop.Add(
            [this](int n) {
                // The frame number is kept so that tests can check a delay of exactly one frame.
                loops.push_back({n, Time::frameCount()});
                log.push_back("loop " + std::to_string(n));
                positionAt.push_back(Hero());
            },
            this);
        PlayerLoopController::onInputSequenceStart.Add([this] { log.push_back("sequence start"); }, this);
        PlayerLoopController::onInputSequenceEnd.Add(
            [this] {
                log.push_back("sequence end");
                positionAt.push_back(Hero());
            },
            this);
        engine.RunFrames(2);  // Start, then the first onLoop(0)
    }
    void Begin() {
        // Drops what Build logged, such as the sequence end of loop 0. The other lists are kept:
        // `loops` still holds loop 0, so a size of 2 means that loop 1 was reached.
        log.clear();
        level->LevelStart();
    }
    // Runs frames until `done` holds (at most `seconds` of game time).
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        // The condition is tested before each frame, so no frame runs if it already holds. The
        // default 20 s allows 1200 frames; on running out, the last check returns false.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine.RunFrames(1);
        return done();
    }
    int Count(const std::string& entry) const {
        // Compares whole entries, so "tile 1" does not match "tile 10".
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    Vector3 Hero() const { return player->transform().position(); }
    // Index 0 is the start tile; the index must lie within the road.
    SlotNPC* Slot(int roadIndex) const {
        return map.map->road[static_cast<size_t>(roadIndex)]->GetSlot<SlotNPC>();
    }
    // A bare enemy without fighting components, for the tests that raise the end of the fight
    // themselves.
    EnemyController* MakeEnemy() { return GameObject::Create("Goblin")->AddComponent<EnemyController>(); }

    Engine engine;
    CombatSettings combatSettings;
    CombatController* combat = nullptr;
    PlayerLoopSettings loopSettings;
    MovementSettings moveSettings;
    std::unique_ptr<MapDraft> draft;
    test::MapScene map;
    LevelController* level = nullptr;
    MovementController* movement = nullptr;
    PlayerController* player = nullptr;
    PlayerLoopController* loop = nullptr;
    // `tiles` and `counts` grow together: the same index in both belongs to one announcement.
    std::vector<Tile*> tiles;
    std::vector<int> counts;
    // Loop number and the frame in which it was raised.
    std::vector<std::pair<int, uint64_t>> loops;
    std::vector<std::string> log;
    // The hero's position at each onLoop and each sequence end, in the order they came.
    std::vector<Vector3> positionAt;
    // Optional hook that lets a test act at the moment a tile is announced.
    std::function<void(int)> onTile;
};

TEST(PlayerLoop, EveryTileIsCountedAndTheLoopFollowsOneFrameAfterTheStartTile) {
    LoopLevel run;
    run.Build(10);
    ASSERT_EQ(run.loops.size(), 1u);
    EXPECT_EQ(run.loops[0].first, 0);
    // The ring has 8 tiles, so the ninth announcement below is the second visit to the start tile.
    EXPECT_EQ(run.loop->tileTotal, 8);
    EXPECT_TRUE(test::Near(run.Hero(), run.map.map->road[0]->transform().position()));

    uint64_t startTileFrame = 0;
    run.onTile = [&](int) {
        // Remembers the frame of that ninth announcement, to compare it with the frame of loop 1.
        if (run.tiles.size() == 9) startTileFrame = Time::frameCount();
    };
    run.Begin();
    ASSERT_TRUE(run.RunUntil([&] { return run.loops.size() == 2; }));
    ASSERT_GE(run.tiles.size(), 9u);
    // The first announcement is the start tile itself with count 1, so road index i goes with
    // count i + 1.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(run.tiles[i], run.map.map->road[i].get()) << i;
        EXPECT_EQ(run.counts[i], static_cast<int>(i) + 1) << i;
    }
    // Back on the start tile the count reads one past the road while the tile is announced, and 1 after.
    EXPECT_EQ(run.tiles[8], run.map.map->road[0].get());
    EXPECT_EQ(run.counts[8], 9);
    EXPECT_EQ(run.loops[1].first, 1);
    EXPECT_EQ(run.loop->tileCount, 1);
    EXPECT_EQ(run.loops[1].second, startTileFrame + 1);
    EXPECT_EQ(run.loop->loopCount, 1);
}

TEST(PlayerLoop, TheStartRaisesLoopZeroAndASequenceEnd) {
    LoopLevel run;
    std::vector<std::string> early;
    // Added before Build, because Build runs the frames that raise the event. The vector's address
    // serves as the key.
    PlayerLoopController::onInputSequenceEnd.Add([&] { early.push_back("end"); }, &early);
    run.Build(3);
    // The event is static and the listener refers to a local vector, so it has to go before the
    // test ends.
    PlayerLoopController::onInputSequenceEnd.RemoveByKey(&early);
    EXPECT_EQ(early.size(), 1u);
    ASSERT_EQ(run.loops.size(), 1u);
    EXPECT_EQ(run.loops[0].first, 0);
    EXPECT_EQ(SLS::Data().Game.TotalLoopCount.Value(), 1);  // loop 0 is not a completed loop
}

TEST(PlayerLoop, TheInputSequenceRunsAtEveryLoopButTheLastAndHoldsTheHero) {
    LoopLevel run;
    run.Build(3);
    const int totalBefore = SLS::Data().Game.TotalLoopCount.Value();
    run.Begin();
    // Four entries are loops 0 to 3; 3 is the total set in Build, so it is the last loop.
    ASSERT_TRUE(run.RunUntil([&] { return run.loops.size() == 4; }, 30));
    // Keeps the loop and sequence entries and leaves out those that begin with "tile". In the
    // result, loop 3 has a sequence end but no start, as loop 0 does.
    std::vector<std::string> seq;
    for (const auto& e : run.log)
        if (e.rfind("tile", 0) != 0) seq.push_back(e);
    EXPECT_EQ(seq, (std::vector<std::string>{"loop 1", "sequence start", "sequence end", "loop 2",
                                             "sequence start", "sequence end", "loop 3", "sequence end"}));
    EXPECT_EQ(SLS::Data().Game.TotalLoopCount.Value(), totalBefore + 3);
    // Where the hero stood at: loop 0, its end, loop 1, end, loop 2, end, loop 3, end.
    ASSERT_EQ(run.positionAt.size(), 8u);
    // Even indices are loops and odd ones their ends: 2 and 3 belong to loop 1, 4 and 5 to loop 2.
    // Equal positions show that the hero stood still through the sequence.
    EXPECT_TRUE(test::Near(run.positionAt[2], run.positionAt[3]));
    EXPECT_TRUE(test::Near(run.positionAt[4], run.positionAt[5]));
    // Loop 3 has no sequence: the hero walks on.
    const size_t tilesAtLoop3 = run.tiles.size();
    // At 0.1 s a tile this is time for about three more tiles.
    run.engine.RunSeconds(0.3);
    EXPECT_GT(run.tiles.size(), tilesAtLoop3);
}

TEST(PlayerLoop, TheSequenceWaitsForEachChoiceThatIsThere) {
    struct Case {
        const char* what;
        bool skipItem, itemHas, skipBuild, withBuild;
        std::vector<std::string> asks;
    };
    // A choice is asked if it is present, has something to offer and is not skipped; each row but
    // the first and last takes one of these away from one choice. When both are asked, the item
    // comes before the building.
    const Case cases[] = {
        {"both choices", false, true, false, true, {"ask item", "ask build"}},
        {"no collected items", false, false, false, true, {"ask build"}},
        {"items skipped", true, true, false, true, {"ask build"}},
        {"building skipped", false, true, true, true, {"ask item"}},
        {"no building system yet", false, true, false, false, {"ask item"}},
        {"nothing to ask", true, true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopLevel level;  // a fresh level for every case
        // Created per case, so that no pending callback or flag carries over to the next.
        auto item = std::make_shared<FakeChoice>();
        auto build = std::make_shared<FakeChoice>();
        item->name = "item", build->name = "build";
        item->log = build->log = &level.log;
        item->has = c.itemHas;
        level.Build(3, [&](PlayerLoopController& l) {
            l.itemChoice = item.get();
            // A null choice must count as nothing to ask, without stopping the sequence.
            l.buildChoice = c.withBuild ? build.get() : nullptr;
            l.skipItemUI = c.skipItem;
            l.skipBuildUI = c.skipBuild;
        });
        level.Begin();
        ASSERT_TRUE(level.RunUntil([&] { return level.Count("sequence start") == 1; }));
        // Follows the expected order: a later choice is waited for only after the earlier one was
        // answered.
        for (const std::string& ask : c.asks) {
            FakeChoice& choice = ask == "ask item" ? *item : *build;
            ASSERT_TRUE(level.RunUntil([&] { return level.Count(ask) == 1; }, 2));
            const Vector3 held = level.Hero();
            // Far longer than both delays together, so a sequence that did not wait for the answer
            // would have ended by now.
            level.engine.RunSeconds(3);  // the player takes their time
            EXPECT_EQ(level.Count("sequence end"), 0);
            EXPECT_TRUE(test::Near(level.Hero(), held));
            choice.Answer();
        }
        // With nothing to ask, this is the moment the sequence start was seen, hence the longer
        // expected time.
        const double answered = Time::time();
        ASSERT_TRUE(level.RunUntil([&] { return level.Count("sequence end") == 1; }, 3));
        // The last answer is followed by loopMoveDelay; with nothing to ask the whole sequence is the two
        // delays.
        EXPECT_NEAR(Time::time() - answered, c.asks.empty() ? 1.0 : 0.5, 3.0 / 60);
        // The sum also catches a choice that was asked twice or should have been left out.
        EXPECT_EQ(level.Count("ask item") + level.Count("ask build"), static_cast<int>(c.asks.size()));
    }
}

TEST(PlayerLoop, TutorialOffsetsRunTheSequenceOnChosenTilesOncePerEntry) {
    LoopLevel run;
    // The same tile is entered twice, so its sequence must run twice before the hero leaves for
    // tile 4.
    run.Build(10, [](PlayerLoopController& l) { l.offsetTilePlayerUI = {3, 3}; });
    run.Begin();
    ASSERT_TRUE(run.RunUntil([&] { return run.Count("tile 4") == 1; }));
    EXPECT_EQ(run.Count("sequence start"), 2);
    auto third = std::find(run.log.begin(), run.log.end(), "tile 3");
    auto firstStart = std::find(run.log.begin(), run.log.end(), "sequence start");
    // Both iterators point into the same log: the tile is announced before its sequence starts.
    EXPECT_LT(third, firstStart);
    run.loop->RemoveBuildsOffsetsFTUE();
    // The count restarts at 1 on the start tile, so "tile 3" on the second lap is the same tile as
    // before.
    ASSERT_TRUE(run.RunUntil([&] { return run.Count("tile 3") == 2; }, 30));
    // Time for a sequence on tile 3 to show itself. The expected 3 is the two from the offsets
    // plus the one of loop 1.
    run.engine.RunSeconds(0.5);
    // Only the loop's own sequence ran since.
    EXPECT_EQ(run.Count("sequence start"), 3);
}

TEST(PlayerLoop, AFightOnTheStartTileCountsTheLoopOnlyOnceItIsWon) {
    struct Case {
        const char* what;
        CombatResultInfo result;
        bool loopCounted, walksOn;
        LevelState state;
    };
    // A win completes the loop even against the boss, but the boss also ends the level; a defeat
    // ends it with the loop uncounted.
    const Case cases[] = {
        {"won", {true, false, false}, true, true, LevelState::Level},
        {"won against the boss", {true, true, false}, true, false, LevelState::PostLevel},
        {"lost", {false, false, false}, false, false, LevelState::PostLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopLevel level;
        level.Build(10);
        EnemyController* enemy = level.MakeEnemy();
        level.onTile = [&](int count) {
            // The walk also begins on road[0], so the enemy is put there only when the hero stands
            // on the last tile before it. Testing the number of tiles as well limits this to the
            // first lap.
            if (count == 8 && level.tiles.size() == 8) level.Slot(0)->AddEnemy(enemy);
        };
        level.Begin();
        ASSERT_TRUE(level.RunUntil([&] { return level.tiles.size() == 9; }));
        EXPECT_EQ(level.loop->playerState(), PlayerState::Combat);
        level.engine.RunSeconds(2);  // the fight goes on; the loop waits for it
        // Just loop 0: the loop that arriving here would complete is held back by the fight.
        EXPECT_EQ(level.loops.size(), 1u);
        const Vector3 fightAt = level.Hero();
        EXPECT_TRUE(test::Near(fightAt, level.map.map->road[0]->transform().position()));

        const int before = level.loop->loopCount;
        // Raised without running a frame afterwards, so the next check sees the state before
        // onLoop has fired.
        CombatController::onCombatEnd.Invoke(c.result);
        // In the very frame of the end (when the level records its score), the loop reached already
        // counts a loop that the win completed.
        EXPECT_EQ(level.loop->loopReached(), before + 1 + (c.loopCounted ? 1 : 0));
        level.engine.RunSeconds(1.5);  // a counted loop pauses 1 s for its sequence, then the hero walks on
        // Once onLoop has raised loopCount, loopReached must not count the same loop a second
        // time.
        EXPECT_EQ(level.loop->loopReached(), level.loop->loopCount + 1);
        EXPECT_EQ(level.loops.size(), c.loopCounted ? 2u : 1u);
        EXPECT_EQ(LevelController::levelState, c.state);
        // More than nine tiles means the hero left the start tile, which happens after the
        // ordinary win alone.
        EXPECT_EQ(level.tiles.size() > 9, c.walksOn);
        if (!c.walksOn) {
            EXPECT_TRUE(test::Near(level.Hero(), fightAt));
        }
        if (c.result.playerWin) {
            EXPECT_FALSE(level.Slot(0)->HasEnemies());
        }
    }
}

// The same with the real fight: the loop is counted one frame after the fight reports its end.
TEST(PlayerLoop, ARealFightOnTheStartTileHoldsTheLoopUntilItsEnd) {
    struct Case {
        const char* what;
        Stats enemy;
        bool won;
    };
    for (const Case& c : {Case{"a goblin", test::MakeStats(70, 10), true},
                          Case{"a golem", test::MakeStats(500, 60), false}}) {
        SCOPED_TRACE(c.what);
        LoopLevel level;
        const Stats hero = test::MakeStats(100, 30);
        // The empty function leaves the wiring as it is; the stats switch Build to the real combat
        // controller.
        level.Build(10, {}, &hero);
        test::Fighter enemy = test::MakeFighter<EnemyController>("Enemy", c.enemy, "Enemy");
        level.onTile = [&](int count) {
            // As in the test above, the enemy appears on the start tile when the hero is one tile
            // short of it on the first lap.
            if (count == 8 && level.tiles.size() == 8)
                level.Slot(0)->AddEnemy(enemy.go->GetComponent<EnemyController>());
        };
        std::vector<std::pair<bool, uint64_t>> ends;
        // Stores the result with its frame, so that the loop can be shown to follow exactly one
        // frame later.
        CombatController::onCombatEnd.Add(
            [&](CombatResultInfo r) {
                ends.push_back({r.playerWin, Time::frameCount()});
            },
            &ends);
        level.Begin();
        ASSERT_TRUE(level.RunUntil([&] { return !ends.empty(); }));
        EXPECT_EQ(level.tiles.size(), 9u);
        EXPECT_EQ(level.loops.size(), 1u);  // only loop 0 so far
        EXPECT_EQ(ends[0].first, c.won);
        level.engine.RunFrames(1);
        if (c.won) {
            ASSERT_EQ(level.loops.size(), 2u);
            EXPECT_EQ(level.loops[1].second, ends[0].second + 1);
            EXPECT_FALSE(level.Slot(0)->HasEnemies());
            // Covers the 1 s sequence of loop 1 and leaves 0.5 s for walking on.
            level.engine.RunSeconds(1.5);
            EXPECT_GT(level.tiles.size(), 9u);
        } else {
            EXPECT_EQ(level.loops.size(), 1u);
            EXPECT_EQ(LevelController::levelState, LevelState::PostLevel);
            // Enough for some thirty tiles at the hero's speed, so an unchanged count means that
            // he stays put.
            level.engine.RunSeconds(3);
            EXPECT_EQ(level.tiles.size(), 9u);
        }
        // The event is static and `ends` is local to this pass of the loop, so the listener is
        // removed before the next case.
        CombatController::onCombatEnd.RemoveByKey(&ends);
    }
}

TEST(PlayerLoop, ABossWonMidRoadEndsTheLevelWithoutAnotherStep) {
    LoopLevel run;
    run.Build(10);
    // Can be placed before the walk begins, since road[3] is first reached as the fourth tile.
    run.Slot(3)->AddEnemy(run.MakeEnemy());
    run.Begin();
    ASSERT_TRUE(run.RunUntil([&] { return run.tiles.size() == 4; }));
    // Five times the length of a step: the hero is held by the enemy, not merely between tiles.
    run.engine.RunSeconds(0.5);
    EXPECT_EQ(run.tiles.size(), 4u);
    // A win with the boss flag set, the same result that ends the level in the table of fights
    // above.
    CombatController::onCombatEnd.Invoke({true, true, false});
    const Vector3 at = run.Hero();
    run.engine.RunSeconds(2);
    EXPECT_EQ(run.tiles.size(), 4u);
    EXPECT_TRUE(test::Near(run.Hero(), at));
    EXPECT_EQ(LevelController::levelState, LevelState::PostLevel);
    EXPECT_FALSE(run.Slot(3)->HasEnemies());
}

TEST(PlayerLoop, StopPlayerLetsTheCurrentStepFinishAndNoMore) {
    LoopLevel run;
    run.Build(10);
    run.Begin();
    ASSERT_TRUE(run.RunUntil([&] { return run.tiles.size() == 3; }));
    // Two frames are about 0.033 s of a 0.1 s step, so the stop comes in the middle of it.
    run.engine.RunFrames(2);  // under way to the fourth tile
    run.loop->StopPlayer();
    run.engine.RunSeconds(2);
    // The hero does reach road[3], but that tile is not announced: the count stays at 3.
    EXPECT_EQ(run.tiles.size(), 3u);
    EXPECT_TRUE(test::Near(run.Hero(), run.map.map->road[3]->transform().position()));
}

TEST(PlayerLoop, PowerMultiFollowsTheLoopCount) {
    LoopLevel run;
    run.Build(10);
    // Without a table the multiplier is 1.
    EXPECT_FLOAT_EQ(run.loop->PowerMulti(), 1.0f);
    PowerMultiplayers multis;
    multis.multis = {1.0f, 1.5f, 2.25f};
    run.loop->multis = &multis;
    // The loop count is the index into the table; beyond its end the last entry is used, so loop 7
    // reads 2.25.
    for (auto [count, expected] : {std::pair{0, 1.0f}, {1, 1.5f}, {2, 2.25f}, {7, 2.25f}}) {
        run.loop->loopCount = count;
        EXPECT_FLOAT_EQ(run.loop->PowerMulti(), expected) << count;
    }
    // The table is a local that is destroyed before `run`, so the loop must not keep pointing at
    // it.
    run.loop->multis = nullptr;
}

TEST(PlayerLoop, TheLoopLabelCountsFromOne) {
    LoopLevel run;
    run.Build(10);
    Text* label = GameObject::CreateUI("LoopText")->AddComponent<Text>();
    auto* ui = GameObject::Create("LoopUI")->AddComponent<LoopUI>();
    ui->loopText = label;
    // Lets the label component run its first frame before the events are raised.
    run.engine.RunFrames(1);
    GameC::onLevelStart.Invoke();
    EXPECT_EQ(label->text(), "LOOP 1");
    EXPECT_EQ(run.loop->loopCount, 0);
    // Raised by hand with 1, and the label shows one more than the number it is given.
    PlayerLoopController::onLoop.Invoke(1);
    EXPECT_EQ(label->text(), "LOOP 2");
}

TEST(PlayerLoop, ReachingTheLastLoopOpensTheSecondLocationOnce) {
    LoopLevel run;
    run.Build(5);
    auto& locations = SLS::Data().Locations.locations;
    locations.clear();  // a save from before the menu set up its locations
    SLS::Data().Game.Level.SetValue(0);
    run.loopSettings.totalLoopCount = 5;
    Text* label = GameObject::CreateUI("TopScore")->AddComponent<Text>();
    auto* top = GameObject::Create("MaxLoopUI")->AddComponent<MaxLoopUI>();
    top->settings = &run.loopSettings;
    top->text = label;

    // With the list emptied above, this call has to create the locations before it can store the
    // score.
    top->SetRecord(3);
    ASSERT_EQ(locations.size(), 2u) << "the score made the two locations, rather than be lost";
    EXPECT_TRUE(locations[0].isOpen.Value());
    EXPECT_FALSE(locations[1].isOpen.Value());
    int opened = 0;
    // Adds 1 for a change to open and 0 for a change to closed.
    locations[1].isOpen.OnValueChanged.Add([&](bool open) { opened += open; });
    struct Step {
        int record;
        int topScore;
        bool secondOpen;
    };
    // A lower record leaves the top score at 3; reaching 5, the total loop count, opens the second
    // location; repeating 5 changes nothing.
    for (const Step& s : {Step{3, 3, false}, Step{2, 3, false}, Step{5, 5, true}, Step{5, 5, true}}) {
        top->SetRecord(s.record);
        EXPECT_EQ(locations[0].TopScore.Value(), s.topScore) << s.record;
        EXPECT_EQ(locations[1].isOpen.Value(), s.secondOpen) << s.record;
    }
    // The record of 5 was set twice, yet the location reported its opening once.
    EXPECT_EQ(opened, 1);
    run.engine.RunFrames(1);  // the label listens from its first frame on
    GameC::onMenuLoad.Invoke();
    EXPECT_EQ(label->text(), "Top Score:\nLoop 5/5");
}

}  // namespace
}  // namespace lw
