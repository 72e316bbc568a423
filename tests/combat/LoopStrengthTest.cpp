#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatTestSupport.h"
#include "combat/StatsSettings.h"
#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "map/PlayerLoopController.h"
#include "powers/PowerMultiplayers.h"

namespace lw {
namespace {

// The loop's strength factor reaches enemies twice: their damage when a fight starts and their hit
// points when the pool hands them out.
class LoopStrengthTest : public ::testing::Test {
protected:
    LoopStrengthTest() {
        multis.multis = {1.0f, 1.25f, 1.5f};
        ActivationBatch batch;
        loop = GameObject::Create("PlayerLoop")->AddComponent<PlayerLoopController>();
        loop->multis = &multis;
        loop->SetEnabled(false);  // only its factor is wanted here, not the walk
    }

    Engine engine;
    PowerMultiplayers multis;
    PlayerLoopController* loop = nullptr;
};

TEST_F(LoopStrengthTest, EnemiesHitHarderInStrongerLoopsAndTheHeroDoesNot) {
    ASSERT_EQ(PlayerLoopController::registered(), loop);
    loop->loopCount = 1;
    test::Fighter goblin = test::MakeFighter("Goblin", test::MakeStats(100, 10), "Enemy");
    test::Fighter hero = test::MakeFighter("Hero", test::MakeStats(100, 10), "Player");
    engine.RunFrames(1);
    std::vector<Damageable*> heroSide{hero.killable}, enemySide{goblin.killable};
    goblin.attack->OnCombatStart();
    hero.attack->OnCombatStart();
    goblin.attack->SelectAttack(heroSide);
    hero.attack->SelectAttack(enemySide);
    EXPECT_EQ(hero.killable->hp, 100 - 12) << "10 x 1.25, truncated";
    EXPECT_EQ(goblin.killable->hp, 100 - 10);
}

// An enemy handed out in a stronger loop is stronger for its whole life: its maximum hit points are the
// scaled ones, so regeneration fills up to them (not to the plain maximum), a new object's first run
// keeps them, and its bar counts against them.
TEST_F(LoopStrengthTest, AnEnemysMaximumFollowsItsLoopsFactorThroughRegenerationAndReuse) {
    StatsSettings slime;
    slime.stats = test::MakeStats(101, 5);
    slime.stats.regenHp = 10;
    ObjectPool& pool = ObjectPool::Get();
    pool.Register("Slime", [&slime](Transform* parent) {
        GameObject* go = GameObject::Create("Slime", parent);
        auto* sc = go->AddComponent<StatsController>();
        sc->startingStats = &slime;
        go->AddComponent<Killable>()->stats = sc;
        return go;
    });
    struct Case {
        int loop;
        int maximum;  // trunc(factor x 101)
    } cases[] = {{1, 126}, {2, 151}, {0, 101}};
    GameObject* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop));
        loop->loopCount = c.loop;
        GameObject* go = pool.Spawn("Slime");
        if (!first) first = go;
        auto* k = go->GetComponent<Killable>();
        EXPECT_EQ(k->hp, c.maximum) << "handed out full";
        engine.RunFrames(1);
        EXPECT_EQ(k->hp, c.maximum) << (go == first ? "a new object's first run keeps it" : "reused");
        EXPECT_EQ(k->maxHp(), c.maximum);
        k->TakeDamage(AttackInfo{0, Element::None, 60});
        EXPECT_EQ(k->hp, c.maximum - 60);
        engine.RunSeconds(10);  // regeneration: 10 a second
        EXPECT_EQ(k->hp, c.maximum) << "regeneration fills up to the scaled maximum, no further";
        pool.Despawn(go);
        ASSERT_EQ(pool.Spawn("Slime"), go) << "the pool hands the same object out again";
        pool.Despawn(go);
    }
    // God mode ends with the hand-out.
    loop->loopCount = 1;
    GameObject* go = pool.Spawn("Slime");
    auto* k = go->GetComponent<Killable>();
    k->GodMode();
    pool.Despawn(go);
    ASSERT_EQ(pool.Spawn("Slime"), go);
    k->TakeDamage(AttackInfo{0, Element::None, 51});
    EXPECT_EQ(k->hp, 126 - 51);
}

}  // namespace
}  // namespace lw
