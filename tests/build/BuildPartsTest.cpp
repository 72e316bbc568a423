#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BuildTestSupport.h"
#include "build/AffectionRadius.h"
#include "build/BuildAnimationController.h"
#include "build/BuildSpawn.h"
#include "build/EffectSettings.h"
#include "build/SpawnSettings.h"
#include "build/SpawnerSettings.h"
#include "engine/pool/ObjectPool.h"
#include "util/Random.h"

namespace lw {
namespace {

// The tiny level with spawners and affected ground on the road, and a camp template that reaches the
// 3 by 3 square around its tile. Placed on C1 (cell 1, 1) it reaches road tiles R0, R1 and R2 only.
// Its wave spawns no enemy (a count of 0), so passes run their course without an enemy template.
struct CampLevel : test::TinyLevel {
    AffectionRadius reach;
    SpawnSettings wave;
    SpawnerSettings limits;
    EffectSettings effect;
    BuildPrefab* camp = nullptr;
    AutoBuildManager* autoBuild = nullptr;

    CampLevel() : TinyLevel(true) {
        reach.name = "Reach3";
        reach.sizeXY = 3;
        reach.maskList.assign(9, true);
        wave.name = "Wave";
        wave.enemyPrefab = "Goblin";
        wave.count = {0, 0};
        limits.spawnDelay = {0.1f, 0.1f};
        effect.name = "Bless";
        for (SlotSpawner* s : spawners) s->settings = AssetRef<SpawnerSettings>(&limits);
        camp = builds.Make("Camp", BuildPlaceType::Close);
        camp->spawnRadius = AssetRef<AffectionRadius>(&reach);
        camp->spawns = {AssetRef<SpawnSettings>(&wave)};
        camp->effectRadius = AssetRef<AffectionRadius>(&reach);
        camp->effects = {AssetRef<EffectSettings>(&effect)};
        autoBuild = scene->CreateObject("AutoBuild")->AddComponent<AutoBuildManager>();
        engine.RunFrames(1);  // the spawners start listening to the loop
    }
    Build* Place() { return autoBuild->SpawnBuild(camp, close[1]); }
    // The spawners that carry the camp's wave right now.
    std::vector<int> Holders() const {
        std::vector<int> on;
        for (size_t i = 0; i < spawners.size(); ++i)
            for (const SpawnSettings* s : spawners[i]->spawns)
                if (s == &wave) on.push_back(static_cast<int>(i));
        return on;
    }
    void NewLoop(int loop) {
        plc->loopCount = loop;
        PlayerLoopController::onLoop.Invoke(loop);
    }
    void FinishPasses() { engine.RunSeconds(0.25); }
};

TEST(BuildParts, TheWaveRidesAlongForOnePassOfOneSpawnerWithinReach) {
    for (bool oneShot : {false, true}) {
        SCOPED_TRACE(oneShot ? "one shot" : "every loop");
        CampLevel level;
        level.camp->oneShot = oneShot;
        Random::InitState(9);
        Build* b = level.Place();
        ASSERT_TRUE(b);
        auto* spawn = b->GetComponent<BuildSpawn>();
        std::set<SlotSpawner*> controlled;
        for (const auto& s : spawn->controlledSpawners) controlled.insert(s.get());
        EXPECT_EQ(controlled,
                  (std::set<SlotSpawner*>{level.spawners[0], level.spawners[1], level.spawners[2]}));
        // Handed over at once, with a pass started right away; back when that pass is over.
        ASSERT_EQ(level.Holders().size(), 1u);
        EXPECT_EQ(spawn->lastSpawner.get(), level.spawners[static_cast<size_t>(level.Holders()[0])]);
        level.FinishPasses();
        EXPECT_TRUE(level.Holders().empty());
        EXPECT_FALSE(spawn->lastSpawner);

        std::set<int> picked;
        for (int loop = 1; loop <= 20; ++loop) {
            level.NewLoop(loop);
            const std::vector<int> holders = level.Holders();
            if (oneShot) {
                ASSERT_TRUE(holders.empty()) << "loop " << loop;
            } else {
                ASSERT_EQ(holders.size(), 1u) << "loop " << loop;
                picked.insert(holders[0]);
            }
            level.FinishPasses();
            ASSERT_TRUE(level.Holders().empty()) << "loop " << loop;
        }
        if (!oneShot) {
            EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));  // random among those in reach only
        }
    }
}

TEST(BuildParts, AfterRemoveSpawnersNoLoopHandsTheWaveOutAgain) {
    CampLevel level;
    Build* b = level.Place();
    ASSERT_TRUE(b);
    auto* spawn = b->GetComponent<BuildSpawn>();
    level.FinishPasses();
    level.NewLoop(1);
    ASSERT_EQ(level.Holders().size(), 1u);
    // Let go while the wave still rides along: it comes back at once.
    spawn->RemoveSpawners();
    EXPECT_TRUE(level.Holders().empty());
    EXPECT_TRUE(spawn->controlledSpawners.empty());
    for (int loop = 2; loop <= 4; ++loop) {
        level.NewLoop(loop);
        EXPECT_TRUE(level.Holders().empty()) << "loop " << loop;
        level.FinishPasses();
    }
}

TEST(BuildParts, RemovingTheBuildingTakesBackItsWaveAndItsEffects) {
    CampLevel level;
    Build* b = level.Place();
    ASSERT_TRUE(b);
    // The effects reach the same square: affected ground on R0, R1, R2.
    for (size_t i = 0; i < level.affected.size(); ++i)
        EXPECT_EQ(level.affected[i]->currentEffects.size(), i < 3 ? 1u : 0u) << "R" << i;
    // A loop begins before the first pass is over: the wave rides along twice, once per pass.
    level.NewLoop(1);
    ASSERT_EQ(level.Holders().size(), 2u);
    int removed = 0;
    b->OnRemoved.Add([&] { ++removed; });
    Ref<GameObject> go(&b->gameObject());
    level.close[1]->RemoveBuild();
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(level.close[1]->IsOccupied());
    EXPECT_TRUE(level.Holders().empty());
    for (SlotAffected* a : level.affected) EXPECT_TRUE(a->currentEffects.empty());
    level.engine.RunFrames(1);
    EXPECT_FALSE(go);
    level.NewLoop(2);
    EXPECT_TRUE(level.Holders().empty());
}

TEST(BuildParts, WithoutWavesOrReachNothingIsHandedOut) {
    struct Case {
        const char* what;
        bool noWaves, noReach;
    };
    for (Case c : {Case{"no waves", true, false}, Case{"no reach", false, true}}) {
        SCOPED_TRACE(c.what);
        CampLevel level;
        if (c.noWaves) level.camp->spawns.clear();
        if (c.noReach) level.camp->spawnRadius = {};
        Build* b = level.Place();
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->GetComponent<BuildSpawn>()->controlledSpawners.empty());
        level.NewLoop(1);
        for (SlotSpawner* s : level.spawners) EXPECT_TRUE(s->spawns.empty());
    }
}

TEST(BuildParts, TheBuildingFallsIntoPlaceAndShowsItsZoneForAMoment) {
    CampLevel level;
    level.camp->animDuration = 0.5f;
    level.camp->zonePlayTime = 1.0f;
    GameObject* go = ObjectPool::Get().Spawn("Camp", nullptr, {});
    ASSERT_TRUE(go);
    auto* anim = go->GetComponent<BuildAnimationController>();
    GameObject* zone = GameObject::Create("Zone", &go->transform());
    zone->SetActive(false);
    anim->zoneVfx = zone;
    Transform* gfx = anim->gfx.get();
    ASSERT_TRUE(gfx);
    EXPECT_EQ(gfx->gameObject().name(), "Gfx");

    level.close[2]->SetBuild(go->GetComponent<Build>());
    EXPECT_FLOAT_EQ(gfx->localPosition().y, 10);
    EXPECT_TRUE(zone->activeSelf());
    level.engine.RunSeconds(0.25);
    EXPECT_GT(gfx->localPosition().y, 0.01f);
    EXPECT_LT(gfx->localPosition().y, 10);
    level.engine.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(gfx->localPosition().y, 0);
    EXPECT_TRUE(zone->activeSelf());
    level.engine.RunSeconds(0.5);
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_TRUE(test::Near(go->transform().position(), level.close[2]->tile->transform().position()));
}

}  // namespace
}  // namespace lw
