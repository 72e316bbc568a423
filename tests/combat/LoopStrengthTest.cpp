#include <gtest/gtest.h>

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

TEST_F(LoopStrengthTest, PooledEnemiesStartWithScaledHitPointsExceptWhenNew) {
    StatsSettings slime;
    slime.stats = test::MakeStats(101, 5);
    ObjectPool& pool = ObjectPool::Get();
    pool.Register("Slime", [&slime](Transform* parent) {
        GameObject* go = GameObject::Create("Slime", parent);
        auto* sc = go->AddComponent<StatsController>();
        sc->startingStats = &slime;
        go->AddComponent<Killable>()->stats = sc;
        return go;
    });
    loop->loopCount = 1;
    GameObject* go = pool.Spawn("Slime");
    auto* k = go->GetComponent<Killable>();
    EXPECT_EQ(k->hp, 126) << "hand-out: trunc(1.25 x 101)";
    engine.RunFrames(1);
    EXPECT_EQ(k->hp, 101) << "a new object's first run resets to the plain maximum";

    k->GodMode();
    pool.Despawn(go);
    loop->loopCount = 2;
    ASSERT_EQ(pool.Spawn("Slime"), go);
    engine.RunFrames(1);
    EXPECT_EQ(k->hp, 151) << "reused: trunc(1.5 x 101) and no reset";
    k->TakeDamage(AttackInfo{0, Element::None, 51});
    EXPECT_EQ(k->hp, 100) << "god mode ends with the hand-out";
}

}  // namespace
}  // namespace lw
