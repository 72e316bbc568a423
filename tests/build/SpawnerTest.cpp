/*
 * Drives slot spawners and their manager inside a small engine and compares what they spawn with
 * expected lists. A test builds settings and spawners through the fixture's helpers, starts passes
 * by raising onLoop or calling the spawner, then runs engine time past the delays. Listeners on
 * each helper-made spawner log enemies and pass ends by spawner name, and the checks read those
 * logs. The second fixture adds a manager that picks drop sources among the spawned enemies. The
 * pool, the random state, the stop flag and onLoop are shared statics, so the seed, the flag and
 * leftover enemies are reset where a test depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "build/CharacterPlaceController.h"
#include "build/SlotSpawner.h"
#include "build/SpawnSettings.h"
#include "build/SpawnerManager.h"
#include "build/SpawnerSettings.h"
#include "combat/DropController.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "map/EnemyController.h"
#include "map/MapPositions.h"
#include "map/MovementController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "map/PlayerLoopSettings.h"
#include "map/SlotNPC.h"
#include "map/WaypointController.h"
#include "powers/InventoryController.h"
#include "util/Random.h"

namespace lw {
namespace {

// A main scene (where the pool lives) and a level scene holding the player loop, the hero with its
// inventory and the spawners. The loop component is disabled: it only tells the loop count, and the
// tests raise onLoop themselves.
class SpawnerTest : public ::testing::Test {
protected:
    SpawnerTest() {
        engine.scenes().Register(0, "Main", [](Scene&) {});
        engine.scenes().Register(1, "Level", [](Scene&) {});
        main = engine.scenes().LoadScene(0);
        level = engine.scenes().LoadScene(1);
        engine.scenes().SetActiveScene(level);
        {
            // The batch groups the setup, so the loop component has its player and is already
            // disabled when the batch ends.
            ActivationBatch batch;
            GameObject* heroGo = level->CreateObject("Hero");
            hero = heroGo->AddComponent<PlayerController>();
            inventory = heroGo->AddComponent<InventoryController>();
            GameObject* loopGo = level->CreateObject("PlayerLoop");
            loop = loopGo->AddComponent<PlayerLoopController>();
            loop->player = hero;
            loop->SetEnabled(false);
        }
        // The flag is static and outlives a test. Left set, it would keep the next test's spawners
        // from spawning.
        SlotSpawner::_stoped = false;
        // A fixed seed makes the tests that count random outcomes repeat the same draws on each
        // run.
        Random::InitState(7);
    }

    // Enemy templates of the pool: every one has a drop part with this priority and a waypoint mover.
    void EnemyTemplate(const std::string& key, int dropPriority = 0) {
        // Key and priority are captured by value because the pool keeps the factory and calls it
        // after this method has returned. The object is named after the key, which is what
        // CountByTemplate counts by.
        ObjectPool::Get().Register(key, [key, dropPriority](Transform* parent) {
            ActivationBatch batch;
            GameObject* go = GameObject::Create(key, parent);
            go->AddComponent<MovementController>();
            go->AddComponent<WaypointController>();
            go->AddComponent<DropController>()->dropPriority = dropPriority;
            go->AddComponent<EnemyController>();
            return go;
        });
    }

    // Registers a plain template only when the key is still unknown, so a test that wants another
    // drop priority must call EnemyTemplate first. The returned pointer stays valid as more
    // entries are added: the vector moves its unique_ptrs, not the settings they own.
    SpawnSettings* Entry(const std::string& prefab, Vector2Int count, float chance = 1, int maxLevel = 10) {
        if (!ObjectPool::Get().IsRegistered(prefab)) EnemyTemplate(prefab);
        auto e = std::make_unique<SpawnSettings>();
        e->enemyPrefab = prefab;
        e->count = count;
        e->spawnChance = chance;
        e->maxLevel = maxLevel;
        entries.push_back(std::move(e));
        return entries.back().get();
    }

    // The tests give both parts of the delay the same value, which fixes the moment a pass ends
    // and lets them check just before and just after it.
    SpawnerSettings* Limits(int maxEntities, Vector2 delay = {0.5f, 0.5f}) {
        auto s = std::make_unique<SpawnerSettings>();
        s->maxEntities = maxEntities;
        s->spawnDelay = delay;
        limits.push_back(std::move(s));
        return limits.back().get();
    }

    // A spawner that logs what it spawns and when its passes end.
    SlotSpawner* Spawner(const std::string& name, SpawnerSettings* settings,
                         std::vector<const SpawnSettings*> spawns, Vector3 at = {}) {
        // Made without a batch, so the component exists before its settings are assigned. It
        // starts listening to onLoop only in Start, which needs a frame to run after this call.
        GameObject* go = level->CreateObject(name);
        go->transform().SetPosition(at);
        auto* s = go->AddComponent<SlotSpawner>();
        s->settings = settings;
        s->spawns = std::move(spawns);
        s->onSpawn.Add([this, name](AbstractCharacterController* e) { spawned[name].push_back(e); });
        s->onSpawnEnded.Add([this, name] { ended[name] += 1; });
        return s;
    }

    // A template that spawned nothing has no key in the result, so expected maps leave it out
    // instead of listing it with 0.
    std::map<std::string, int> CountByTemplate(const std::string& spawner) {
        std::map<std::string, int> n;
        for (AbstractCharacterController* e : spawned[spawner]) n[e->gameObject().name()] += 1;
        return n;
    }

    // Sends the enemies back to the pool and drops the logs that point at them. Repeated rounds in
    // one test need this, or counts from earlier rounds would add up.
    void ForgetSpawned() {
        ObjectPool::Get().DespawnAll();
        spawned.clear();
        ended.clear();
    }

    // The mark of a chosen enemy is that its drop part points at a stats target, which the manager
    // tests expect to be the hero's inventory. Enemies come from a pool, so the repeated rounds
    // also rely on an earlier mark being gone.
    static bool IsDropSource(AbstractCharacterController* e) {
        return e->GetComponent<DropController>()->statsToBase != nullptr;
    }

    // Declared before the other members, so it is built first and destroyed last.
    Engine engine;
    Scene* main = nullptr;
    Scene* level = nullptr;
    PlayerController* hero = nullptr;
    InventoryController* inventory = nullptr;
    PlayerLoopController* loop = nullptr;
    // Owns the settings that spawners refer to by raw pointer; entries and limits stay until the
    // fixture goes.
    std::vector<std::unique_ptr<SpawnSettings>> entries;
    std::vector<std::unique_ptr<SpawnerSettings>> limits;
    // Keyed by spawner name, in spawning order. Spawners that share a name share a log, so rounds
    // that reuse a name clear it first.
    std::map<std::string, std::vector<AbstractCharacterController*>> spawned;
    std::map<std::string, int> ended;
};

// Each case makes a spawner with a 0.5 s delay and looks at 0.45 s, 0.55 s and 2.55 s: nothing
// yet, everything at once, nothing more. The end is raised once even where the limit, the chance
// or the loop lets no enemy through.
TEST_F(SpawnerTest, ATimedPassKeepsToLimitsChancesAndLoops) {
    struct Case {
        const char* what;
        int maxEntities;
        int loopCount;
        std::vector<SpawnSettings*> spawns;
        std::map<std::string, int> expected;
    };
    // maxLevel is inclusive: an entry with 3 still spawns in loop 3 and is skipped from loop 4 on.
    const Case cases[] = {
        {"count 2..2 under a roomy limit", 10, 0, {Entry("A", {2, 2})}, {{"A", 2}}},
        {"the limit cuts the first entry and stops the later ones",
         1,
         0,
         {Entry("A", {2, 2}), Entry("B", {2, 2})},
         {{"A", 1}}},
        {"a limit of 3 leaves one for the second entry",
         3,
         0,
         {Entry("A", {2, 2}), Entry("B", {2, 2})},
         {{"A", 2}, {"B", 1}}},
        {"a limit of 0 spawns nothing", 0, 0, {Entry("A", {2, 2})}, {}},
        {"maxLevel 3 spawns in loop 0", 10, 0, {Entry("A", {1, 1}, 1, 3)}, {{"A", 1}}},
        {"maxLevel 3 spawns in loop 3", 10, 3, {Entry("A", {1, 1}, 1, 3)}, {{"A", 1}}},
        {"maxLevel 3 does not spawn in loop 4", 10, 4, {Entry("A", {1, 1}, 1, 3)}, {}},
        {"chance 0 never, chance 1 always",
         10,
         0,
         {Entry("A", {1, 1}, 0), Entry("B", {1, 1}, 1)},
         {{"B", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetSpawned();
        // Set directly, without raising onLoop, so the explicit Spawn below is the only pass.
        loop->loopCount = c.loopCount;
        SlotSpawner* spawner = Spawner("S", Limits(c.maxEntities),
                                       std::vector<const SpawnSettings*>(c.spawns.begin(), c.spawns.end()));
        spawner->Spawn();
        engine.RunSeconds(0.45);
        EXPECT_TRUE(spawned["S"].empty()) << "the pass waits its delay";
        EXPECT_EQ(ended["S"], 0);
        engine.RunSeconds(0.1);
        EXPECT_EQ(CountByTemplate("S"), c.expected);
        EXPECT_EQ(ended["S"], 1);
        engine.RunSeconds(2);
        EXPECT_EQ(ended["S"], 1) << "one pass, one end";
        // The next case makes another spawner named "S", so this one goes at once instead of
        // staying in the level.
        DestroyImmediate(&spawner->gameObject());
    }
}

TEST_F(SpawnerTest, EveryEnemyOfAnEntryGetsAFreshCountDraw) {
    // With a fresh draw from 1..3 before every enemy, a pass makes 1 enemy with 1/3, 2 with 4/9 and 3
    // with 2/9; one draw per entry would give 1/3 each. The same holds for a forced spawn.
    const SpawnSettings* entry = Entry("A", {1, 3});
    // With a zero delay a timed pass finishes within the single frame run below.
    SlotSpawner* spawner = Spawner("S", Limits(10, {0, 0}), {entry});
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced" : "timed");
        std::map<size_t, int> passes;
        for (int i = 0; i < 900; ++i) {
            ForgetSpawned();
            if (forced) {
                spawner->SpawnForce();
            } else {
                spawner->Spawn();
                engine.RunFrames(1);
            }
            // The first enemy always comes, as a draw is at least 1. A second needs a draw of 2 or
            // 3 (2/3), a third a draw of 3 (1/3). So exactly two has 2/3 * 2/3 = 4/9, or 400 of
            // 900 passes.
            passes[spawned["S"].size()] += 1;
        }
        // The sum rules out passes of zero or more than three enemies. The margin of 60 is about
        // four standard deviations, yet one draw per entry would give 300 for each size and miss
        // the 400 and the 200 by 100.
        EXPECT_EQ(passes[1] + passes[2] + passes[3], 900);
        EXPECT_NEAR(passes[1], 300, 60);
        EXPECT_NEAR(passes[2], 400, 60);
        EXPECT_NEAR(passes[3], 200, 60);
    }
}

TEST_F(SpawnerTest, ASpawnedEnemyStandsOnTheSpawnerInTheLevelScene) {
    SlotSpawner* spawner = Spawner("S", Limits(10), {Entry("A", {1, 1})}, {3, 0, 4});
    spawner->transform().SetEulerAngles({0, 90, 0});
    // A forced spawn has no delay: the enemy is in the log when the call returns, with no frame
    // run.
    spawner->SpawnForce();
    ASSERT_EQ(spawned["S"].size(), 1u);
    GameObject& enemy = spawned["S"][0]->gameObject();
    EXPECT_EQ(enemy.scene(), level) << "the pool hands out in the main scene; the enemy belongs to the level";
    EXPECT_TRUE(SamePosition(enemy.transform().position(), {3, 0, 4}));
    EXPECT_NEAR(enemy.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(enemy.activeInHierarchy());
    EXPECT_EQ(enemy.transform().parent(), nullptr);
}

// Entry A would be blocked in a timed pass three times over: by the limit of 0, by its chance of 0
// and by maxLevel 0 in loop 5. Only its count still applies.
TEST_F(SpawnerTest, AForcedSpawnIgnoresLimitsAndRaisesNoEnd) {
    SlotSpawner* spawner = Spawner("S", Limits(0), {Entry("A", {2, 2}, 0, 0), Entry("B", {1, 1})});
    loop->loopCount = 5;
    spawner->SpawnForce();
    EXPECT_EQ(CountByTemplate("S"), (std::map<std::string, int>{{"A", 2}, {"B", 1}}));
    engine.RunSeconds(2);
    EXPECT_EQ(ended["S"], 0);
}

TEST_F(SpawnerTest, PassesStartAtEveryLoopOverlapAndEndWithTheirObject) {
    SlotSpawner* spawner = Spawner("S", Limits(10, {0.5f, 0.5f}), {Entry("A", {1, 1})});
    engine.RunFrames(1);  // Start: the loop listener
    PlayerLoopController::onLoop.Invoke(1);
    engine.RunSeconds(0.25);
    spawner->Spawn();  // a second pass while the first waits
    engine.RunSeconds(0.3);
    EXPECT_EQ(ended["S"], 1);
    engine.RunSeconds(0.3);
    EXPECT_EQ(ended["S"], 2);
    EXPECT_EQ(spawned["S"].size(), 2u);

    // A pass under way goes with the spawner's object; the tag names it by that object.
    EXPECT_EQ(spawner->RoutineTag(), "_SpawnHelp" + std::to_string(spawner->gameObject().GetInstanceID()));
    PlayerLoopController::onLoop.Invoke(2);
    // The result of 1 shows that the two finished passes left nothing behind and only the pass of
    // loop 2 was waiting.
    EXPECT_EQ(engine.routines().StopByTag(spawner->RoutineTag()), 1);
    PlayerLoopController::onLoop.Invoke(3);
    // The pass of loop 3 is still waiting here. Neither it nor the stopped one may add an end or
    // an enemy in the second that follows.
    Destroy(&spawner->gameObject());
    engine.RunSeconds(1);
    EXPECT_EQ(ended["S"], 2);
    EXPECT_EQ(spawned["S"].size(), 2u);
    EXPECT_EQ(PlayerLoopController::onLoop.ListenerCount(), 0) << "the destroyed spawner stopped listening";
}

// The list may hold the same entry more than once. Removing {a, b} from {a, b, a, b} takes the
// first a, leaving {b, a, b}, then the first b, leaving {a, b}.
TEST_F(SpawnerTest, SpawnDataHandedOverIsTakenBackByFirstOccurrence) {
    const SpawnSettings* a = Entry("A", {1, 1});
    const SpawnSettings* b = Entry("B", {1, 1});
    SlotSpawner* spawner = Spawner("S", Limits(10), {a});
    spawner->AddSpawnerData(std::vector<const SpawnSettings*>{b, a});
    spawner->AddSpawnerData(b);
    EXPECT_EQ(spawner->spawns, (std::vector<const SpawnSettings*>{a, b, a, b}));
    spawner->RemoveSpawnerData(std::vector<const SpawnSettings*>{a, b});
    EXPECT_EQ(spawner->spawns, (std::vector<const SpawnSettings*>{a, b}));
    spawner->RemoveSpawnerData(b);
    spawner->RemoveSpawnerData(b);  // gone already: nothing happens
    EXPECT_EQ(spawner->spawns, (std::vector<const SpawnSettings*>{a}));
}

TEST_F(SpawnerTest, TheLastLoopStopsEverySpawnerUntilANewLevelStarts) {
    PlayerLoopSettings loopSettings;
    loopSettings.totalLoopCount = 3;
    SlotSpawner* spawner = Spawner("S", Limits(10, {0.1f, 0.1f}), {Entry("A", {1, 1})});
    // The spawner must start before the manager exists, so that its onLoop listener comes first.
    // The expected second pass in loop 3 depends on this order.
    engine.RunFrames(1);
    {
        ActivationBatch batch;
        auto* manager = level->CreateObject("Spawners")->AddComponent<SpawnerManager>();
        manager->settings = &loopSettings;
    }
    engine.RunFrames(1);
    PlayerLoopController::onLoop.Invoke(2);
    engine.RunSeconds(0.5);
    EXPECT_EQ(ended["S"], 1);
    // The spawner listened first, so its pass of loop 3 still starts; from then on nothing does.
    PlayerLoopController::onLoop.Invoke(3);
    EXPECT_TRUE(SlotSpawner::_stoped);
    engine.RunSeconds(0.5);
    // The flag stops new passes only; the one already waiting when it was set still spawns and
    // ends.
    EXPECT_EQ(ended["S"], 2);
    PlayerLoopController::onLoop.Invoke(4);
    spawner->Spawn();
    spawner->SpawnForce();
    engine.RunSeconds(0.5);
    EXPECT_EQ(ended["S"], 2);
    EXPECT_EQ(spawned["S"].size(), 2u);

    // A spawner that runs for the first time belongs to a new level.
    Spawner("Next", Limits(10, {0.1f, 0.1f}), {Entry("A", {1, 1})});
    // The first Start of the new spawner clears the shared flag, so the old spawner can spawn
    // again too.
    engine.RunFrames(1);
    EXPECT_FALSE(SlotSpawner::_stoped);
    spawner->SpawnForce();
    EXPECT_EQ(spawned["S"].size(), 3u);
}

// The manager watches spawners that end their passes in the order of their delays.
class SpawnerManagerTest : public SpawnerTest {
protected:
    // The batch lets settings, drop count and watch list be in place before the manager becomes
    // active. An empty list is filled with the level's spawners, so create those first.
    SpawnerManager* Manager(int dropsPerLoop, std::vector<Ref<SlotSpawner>> watched = {}) {
        ActivationBatch batch;
        manager = level->CreateObject("Spawners")->AddComponent<SpawnerManager>();
        manager->settings = &loopSettings;
        manager->dropsPerLoop = dropsPerLoop;
        manager->spawners = std::move(watched);
        return manager;
    }
    // Spawner i ends its pass at 0.1 * (i + 1) s.
    SlotSpawner* Ordered(int i, std::vector<const SpawnSettings*> spawns) {
        const float at = 0.1f * static_cast<float>(i + 1);
        return Spawner("S" + std::to_string(i), Limits(10, {at, at}), std::move(spawns));
    }
    // Spawners and manager add their onLoop listeners in Start. Without the frame the event would
    // reach none of the newly made ones.
    void StartLoop(int loopIndex) {
        engine.RunFrames(1);  // Start of everything made so far
        PlayerLoopController::onLoop.Invoke(loopIndex);
    }

    PlayerLoopSettings loopSettings;
    SpawnerManager* manager = nullptr;
};

// The manager counts down as passes end and chooses when one spawner remains. With two, that is at
// 0.1 s, when the pool holds a single enemy, so only one is marked although three drops are
// allowed.
TEST_F(SpawnerManagerTest, TheFirstOfTwoPassesChoosesFromItsLastEnemyAlone) {
    Ordered(0, {Entry("A", {2, 2})});
    Ordered(1, {Entry("B", {1, 1})});
    main->CreateObject("Elsewhere")->AddComponent<SlotSpawner>();  // not of the level: not watched
    Manager(3);
    StartLoop(1);
    ASSERT_EQ(manager->spawners.size(), 2u) << "an empty list means every spawner of the level scene";
    EXPECT_EQ(manager->remainingSpawners(), 2);

    engine.RunSeconds(0.15);
    ASSERT_EQ(spawned["S0"].size(), 2u);
    EXPECT_EQ(manager->remainingSpawners(), 1);
    ASSERT_EQ(manager->enemyPool().size(), 1u);
    EXPECT_EQ(manager->enemyPool()[0].get(), spawned["S0"][1]) << "only the last enemy of a pass";
    EXPECT_FALSE(IsDropSource(spawned["S0"][0]));
    EXPECT_TRUE(IsDropSource(spawned["S0"][1]));
    EXPECT_EQ(spawned["S0"][1]->GetComponent<DropController>()->statsToBase, inventory);

    engine.RunSeconds(0.1);
    ASSERT_EQ(spawned["S1"].size(), 1u);
    EXPECT_EQ(manager->remainingSpawners(), 0);
    // The last enemy still joins the pool, but no choice follows it.
    EXPECT_EQ(manager->enemyPool().size(), 2u);
    EXPECT_FALSE(IsDropSource(spawned["S1"][0])) << "the last pass of a loop comes after the choice";

    // The loop event itself empties the pool and restores the count, before any pass of the new
    // loop has ended.
    StartLoop(2);
    EXPECT_TRUE(manager->enemyPool().empty());
    EXPECT_EQ(manager->remainingSpawners(), 2);
}

// An empty pass still counts down, from 3 to 2, but adds nothing to the pool. The choice then
// falls to the end of S1, which leaves one spawner.
TEST_F(SpawnerManagerTest, APassThatSpawnsNothingOffersNoCandidate) {
    Ordered(0, {Entry("A", {1, 1}, 0)});
    Ordered(1, {Entry("B", {1, 1})});
    Ordered(2, {Entry("C", {1, 1})});
    Manager(3);
    StartLoop(1);
    engine.RunSeconds(0.15);
    EXPECT_TRUE(spawned["S0"].empty());
    EXPECT_TRUE(manager->enemyPool().empty());
    EXPECT_EQ(manager->remainingSpawners(), 2);
    engine.RunSeconds(0.1);
    ASSERT_EQ(manager->enemyPool().size(), 1u);
    EXPECT_TRUE(IsDropSource(spawned["S1"][0]));
}

TEST_F(SpawnerManagerTest, TheTutorialStepMakesTheNextPassChoose) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "with the step" : "without");
        ForgetSpawned();
        std::vector<Ref<SlotSpawner>> watched;
        for (int i = 0; i < 3; ++i) watched.emplace_back(Ordered(i, {Entry("A", {1, 1})}));
        Manager(3, watched);
        StartLoop(1);
        // Must come after the loop event, because a loop's start sets the remaining count anew.
        // Without the step two spawners remain after S0, so no choice is made yet.
        if (tutorial) manager->RemainingSpawnersFTUE();
        engine.RunSeconds(0.15);
        ASSERT_EQ(spawned["S0"].size(), 1u);
        EXPECT_EQ(IsDropSource(spawned["S0"][0]), tutorial);
        // Both rounds use the names S0 to S2. Spawners left alive would answer the next loop event
        // and log into the same lists.
        for (int i = 0; i < 3; ++i) DestroyImmediate(&watched[static_cast<size_t>(i)]->gameObject());
        DestroyImmediate(&manager->gameObject());
    }
}

TEST_F(SpawnerManagerTest, TheHighestPrioritiesBecomeDropSources) {
    // Five candidate passes with priorities 0, 5, 5, 1, 0 and a sixth, last pass whose enemy is no
    // candidate. Three drops: both fives and the one, whatever the shuffle.
    const int priorities[] = {0, 5, 5, 1, 0, 9};
    for (int i = 0; i < 6; ++i) {
        const std::string key = "P" + std::to_string(i);
        // Registered before Entry, which would otherwise create the template with priority 0.
        EnemyTemplate(key, priorities[i]);
        Ordered(i, {Entry(key, {1, 1})});
    }
    Manager(3);
    engine.RunFrames(1);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        ForgetSpawned();
        Random::InitState(seed);
        PlayerLoopController::onLoop.Invoke(1);
        // The sixth pass ends at 0.6 s, so each round is complete before the next seed raises the
        // event again.
        engine.RunSeconds(0.7);
        std::vector<int> marked;
        for (int i = 0; i < 6; ++i) {
            const auto& list = spawned["S" + std::to_string(i)];
            ASSERT_EQ(list.size(), 1u);
            if (IsDropSource(list[0])) marked.push_back(priorities[i]);
        }
        // The marks were gathered in spawner order as 5, 5, 1; sorting lets them be compared
        // whatever that order is.
        std::sort(marked.begin(), marked.end());
        EXPECT_EQ(marked, (std::vector<int>{1, 5, 5}));
    }
}

// The third spawner is there only to be the last pass: the choice is made when S1 ends, with A and
// B in the pool. The seed is not reset between rounds, so the shuffles can differ.
TEST_F(SpawnerManagerTest, TiesAreBrokenByTheShuffle) {
    // Two equal candidates and one drop: over many seeded loops each of them is chosen sometimes.
    Ordered(0, {Entry("A", {1, 1})});
    Ordered(1, {Entry("B", {1, 1})});
    Ordered(2, {Entry("C", {1, 1})});
    Manager(1);
    engine.RunFrames(1);
    std::map<std::string, int> chosen;
    for (int i = 0; i < 60; ++i) {
        ForgetSpawned();
        PlayerLoopController::onLoop.Invoke(1);
        engine.RunSeconds(0.35);
        for (const std::string s : {"S0", "S1"})
            if (IsDropSource(spawned[s].at(0))) chosen[s] += 1;
    }
    // Exactly one mark in each of the 60 loops. An even shuffle gives about 30 each with a
    // standard deviation near 4, so more than 10 leaves wide room.
    EXPECT_EQ(chosen["S0"] + chosen["S1"], 60);
    EXPECT_GT(chosen["S0"], 10);
    EXPECT_GT(chosen["S1"], 10);
}

// The three enemies of one pass go through both listeners, in the order they were added: first to
// a standing place, then into the slot's list. The manager helper is not used here; onLoop drives
// the spawner directly.
TEST_F(SpawnerManagerTest, TheTileWiringPlacesEnemiesAndLetsThemPace) {
    // What a road tile's template wires: the spawner's onSpawn to the standing places and the enemy slot.
    GameObject* tile = level->CreateObject("Tile");
    tile->transform().SetPosition({10, 0, 0});
    std::vector<Ref<Transform>> places;
    for (int i = 0; i < 3; ++i) {
        GameObject* p = level->CreateObject("Place" + std::to_string(i), &tile->transform());
        p->transform().SetLocalPosition({0.3f * static_cast<float>(i), 0, 0.2f});
        places.emplace_back(&p->transform());
    }
    auto* placeC = tile->AddComponent<CharacterPlaceController>();
    placeC->positions = places;
    auto* npc = tile->AddComponent<SlotNPC>();
    SlotSpawner* spawner = Spawner("S", Limits(10, {0.1f, 0.1f}), {Entry("A", {3, 3})});
    spawner->transform().SetParent(&tile->transform(), false);
    spawner->onSpawn.Add([placeC](AbstractCharacterController* e) { placeC->AddCharacter(e); });
    spawner->onSpawn.Add([npc](AbstractCharacterController* e) { npc->AddEnemy(e); });
    engine.RunFrames(1);

    PlayerLoopController::onLoop.Invoke(1);
    engine.RunSeconds(0.2);
    ASSERT_EQ(npc->enemies.size(), 3u);
    // The index counts the places handed out, so after three enemies it is one past the last
    // place.
    EXPECT_EQ(placeC->currentIndex(), 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AbstractCharacterController* e = npc->enemies[i].get();
        EXPECT_TRUE(SamePosition(e->transform().position(), places[i]->position()));
        // The patrol goes over every place, starting with the one after its own.
        const auto& patrol = e->GetComponent<WaypointController>()->positions;
        ASSERT_EQ(patrol.size(), 3u);
        // The modulo wraps the patrol: the enemy on place 2 starts with place (2 + 1) % 3 = 0.
        EXPECT_EQ(patrol[0].get(), places[(i + 1) % 3].get());
    }

    // A new loop frees the places again.
    npc->ClearEnemies();
    PlayerLoopController::onLoop.Invoke(2);
    EXPECT_EQ(placeC->currentIndex(), 0);
    engine.RunSeconds(0.2);
    ASSERT_EQ(npc->enemies.size(), 3u);
    EXPECT_TRUE(SamePosition(npc->enemies[0]->transform().position(), places[0]->position()));
}

}  // namespace
}  // namespace lw
