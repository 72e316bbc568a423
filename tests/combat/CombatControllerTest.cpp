/*
 * Runs whole fights on the engine clock and checks their timing, outcome and clean-up. A test puts
 * a hero and some enemies into one slot, and Fight starts them, passes on the next tile's state
 * and opens the combat. From then on the combatants take turns on their own timers, and the result
 * arrives through a static event after a closing delay. The fixture's fixed delays make each blow
 * fall at a time that can be worked out beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatController.h"
#include "combat/CombatSettings.h"
#include "combat/CombatTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "map/EnemyController.h"
#include "map/PlayerController.h"
#include "map/SlotNPC.h"
#include "map/Tile.h"
#include "util/Random.h"

namespace lw {
namespace {

class CombatControllerTest : public ::testing::Test {
protected:
    CombatControllerTest() {
        settings.preCombatDelay = 0.5f;
        settings.postCombatDelay = 1.0f;
        // Equal bounds leave nothing to chance: the hero opens at 0.5 s and an enemy's first
        // attack follows at 0.5 + 0.25 = 0.75 s. A test that wants random openings widens the
        // range.
        settings.enemyAttackDelay = {0.25f, 0.25f};
        GameObject* tileGo = GameObject::Create("Tile");
        {
            // Both objects get their components and settings before any of them wakes.
            ActivationBatch batch;
            GameObject* go = GameObject::Create("Combat");
            combat = go->AddComponent<CombatController>();
            // The controller keeps a pointer to the fixture's settings, so a test can still change
            // them before its fight.
            combat->settings = &settings;
            tileGo->AddComponent<Tile>();
            slot = tileGo->AddComponent<SlotNPC>();
        }
        // Both events are static and outlive the fixture. The key lets the destructor take off
        // exactly these listeners, which would otherwise point to a dead object.
        CombatController::onCombatStart.Add([this] { ++starts; }, this);
        CombatController::onCombatEnd.Add(
            [this](CombatResultInfo r) {
                results.push_back(r);
                endTimes.push_back(Time::time());
            },
            this);
    }
    ~CombatControllerTest() override {
        CombatController::onCombatStart.RemoveByKey(this);
        CombatController::onCombatEnd.RemoveByKey(this);
    }

    // Replaces the hero that Fight will use; an earlier one is not destroyed.
    test::Fighter Hero(Stats s) {
        test::Fighter f = test::MakeFighter<PlayerController>("Hero", s, "Player");
        hero = f.go->GetComponent<PlayerController>();
        return f;
    }
    test::Fighter Enemy(const std::string& name, Stats s, const std::string& tag = "Enemy") {
        test::Fighter f = test::MakeFighter<EnemyController>(name, s, tag);
        slot->AddEnemy(f.go->GetComponent<EnemyController>());
        // Records who attacked and in what order; the name is copied because the listener runs
        // long after this call.
        f.attack->onAttack.Add([this, name](AttackInfo) { enemyHits.push_back(name); });
        return f;
    }
    void Fight(bool nextTileHasEnemies = false) {
        engine.RunFrames(1);  // everyone starts: hit points, cooldowns
        // Has to be set before the combat opens; it comes back as nextTileCombat in the result.
        combat->SetNextTileInfo(nextTileHasEnemies);
        fightStart = Time::time();
        combat->InitiateCombat(slot, hero);
    }

    Engine engine;
    CombatSettings settings;
    CombatController* combat = nullptr;
    SlotNPC* slot = nullptr;
    PlayerController* hero = nullptr;
    int starts = 0;
    std::vector<CombatResultInfo> results;
    std::vector<double> endTimes;
    std::vector<std::string> enemyHits;
    double fightStart = 0;
};

TEST_F(CombatControllerTest, SmallFightToAWinOnOwnTimers) {
    test::Fighter h = Hero(test::MakeStats(100, 30));
    test::Fighter e = Enemy("Goblin", test::MakeStats(70, 10));
    Fight(true);
    EXPECT_EQ(starts, 1);
    // Hero hits at 0.5, 1.5 and 2.5 s (70 -> 40 -> 10 -> dead); the goblin at 0.75 and 1.75 s. Its turn
    // due at 2.75 s finds it dead.
    engine.RunSeconds(3.2);
    EXPECT_TRUE(e.killable->IsDead());
    EXPECT_EQ(h.killable->hp, 80);
    EXPECT_EQ(enemyHits.size(), 2u);
    EXPECT_TRUE(results.empty()) << "the result waits postCombatDelay";
    engine.RunSeconds(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].playerWin);
    EXPECT_FALSE(results[0].boss);
    EXPECT_TRUE(results[0].nextTileCombat);
    // Counted from the killing blow, not from the next turn that would have been due.
    EXPECT_NEAR(endTimes[0] - fightStart, 2.5 + 1.0, 0.05);
    engine.RunSeconds(5.0);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(h.killable->hp, 80) << "nothing attacks after the end";
}

TEST_F(CombatControllerTest, SmallFightToALossIsReportedOnce) {
    test::Fighter h = Hero(test::MakeStats(100, 30));
    Enemy("Golem", test::MakeStats(500, 60));
    Fight();
    engine.RunSeconds(1.8);  // the golem hits at 0.75 and 1.75 s: 100 -> 40 -> dead
    EXPECT_TRUE(h.killable->IsDead());
    engine.RunSeconds(5.0);
    // The hero's death ends the fight for both sides; the golem still has 440 of 500 hit points
    // and would otherwise go on hitting.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].playerWin);
    EXPECT_NEAR(endTimes[0] - fightStart, 1.75 + 1.0, 0.05);
}

TEST_F(CombatControllerTest, TheFirstBlowDecidesBeforeAnyEnemyMoves) {
    Hero(test::MakeStats(100, 50));
    Enemy("Goblin", test::MakeStats(40, 10));
    Fight();
    engine.RunSeconds(3.0);
    // The hero's 50 damage at 0.5 s exceeds the goblin's 40 hit points, so the attack planned for
    // 0.75 s must never come.
    EXPECT_TRUE(enemyHits.empty());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].playerWin);
}

TEST_F(CombatControllerTest, SeededFightsWithRandomFirstAttacksPlayTheSame) {
    settings.enemyAttackDelay = {0.1f, 0.9f};
    auto play = [this](uint32_t seed) {
        // The seed is set before anything is built or fought, so both plays make the same draws
        // for first attacks and dodges.
        Random::InitState(seed);
        enemyHits.clear();
        Stats skeleton = test::MakeStats(120, 9, 0.8f);
        skeleton.dodge = 0.4f;
        test::Fighter h = Hero(test::MakeStats(400, 30));
        Enemy("Skeleton", skeleton);
        Enemy("Goblin", test::MakeStats(40, 6, 0.6f));
        Fight();
        // Takes at least six landed blows of 30: four for the skeleton's 120 and two for the
        // goblin's 40. Some twenty turns leave room for dodges.
        engine.RunSeconds(20.0);
        // Empties the slot, so the second play meets only its own two enemies.
        slot->ClearEnemies();
        return std::make_pair(h.killable->hp, enemyHits);
    };
    auto first = play(1234);
    auto second = play(1234);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].playerWin);
    EXPECT_TRUE(results[1].playerWin);
    // Compares the remaining hit points and the exact order of enemy attacks, which would differ
    // if one draw came out differently.
    EXPECT_EQ(first, second);
    EXPECT_LT(first.first, 400) << "the enemies did land hits";
}

TEST_F(CombatControllerTest, ABossAnywhereInTheSlotMakesABossFight) {
    // Both orders are tried, so looking only at the first or only at the last enemy would fail one
    // pass.
    for (bool bossFirst : {true, false}) {
        SCOPED_TRACE(bossFirst);
        results.clear();
        slot->ClearEnemies();
        Hero(test::MakeStats(1000, 200));
        if (bossFirst) Enemy("King", test::MakeStats(100, 1), "Boss");
        Enemy("Goblin", test::MakeStats(100, 1));
        if (!bossFirst) Enemy("King", test::MakeStats(100, 1), "Boss");
        Fight();
        // Each enemy falls to one blow of 200, at 0.5 and 1.5 s, and the result follows at 2.5 s.
        engine.RunSeconds(5.0);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].playerWin);
        EXPECT_TRUE(results[0].boss);
    }
}

TEST_F(CombatControllerTest, FightsLeaveNoListenersBehind) {
    test::Fighter h = Hero(test::MakeStats(10000, 500));
    // The counts are taken after this frame, so listeners that the components add for themselves
    // on starting belong to the baseline.
    engine.RunFrames(1);
    const int deathBefore = h.killable->onDeath.ListenerCount();
    const int damageBefore = h.killable->onDamage.ListenerCount();
    for (int i = 0; i < 3; ++i) {
        slot->ClearEnemies();
        Enemy("Goblin" + std::to_string(i), test::MakeStats(100, 10));
        Fight();
        engine.RunSeconds(3.0);
    }
    EXPECT_EQ(results.size(), 3u);
    EXPECT_EQ(h.killable->onDeath.ListenerCount(), deathBefore);
    EXPECT_EQ(h.killable->onDamage.ListenerCount(), damageBefore);
    // Nothing in this setup listens for the hero's turns except a fight, so the count has to
    // return to zero rather than to a baseline.
    EXPECT_EQ(h.attack->onAttackReady.ListenerCount(), 0);
}

TEST_F(CombatControllerTest, AStoppedClockStopsEveryTurn) {
    test::Fighter h = Hero(test::MakeStats(1000, 10));
    test::Fighter e = Enemy("Slime", test::MakeStats(1000, 10));
    Fight();
    engine.RunSeconds(2.0);  // hero at 0.5 and 1.5, slime at 0.75 and 1.75
    ASSERT_EQ(h.killable->hp, 980);
    ASSERT_EQ(e.killable->hp, 980);
    Time::SetTimeScale(0);
    // At 60 frames a second this would be ten seconds, enough for many turns if they counted
    // frames or real time.
    engine.RunFrames(600);
    EXPECT_EQ(h.killable->hp, 980);
    EXPECT_EQ(e.killable->hp, 980);
    Time::SetTimeScale(1);
    // The clock goes on from 2.0 to 3.0 s, with one turn for each side in between, at 2.5 and 2.75
    // s.
    engine.RunSeconds(1.0);
    EXPECT_EQ(h.killable->hp, 970);
    EXPECT_EQ(e.killable->hp, 970);
}

}  // namespace
}  // namespace lw
