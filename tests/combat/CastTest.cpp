/*
 * Loads the real asset directory and tests the data in it rather than the code alone. Some tests
 * compare the stats records with each other; others build characters from the prefab settings, let
 * them fight or die, and watch the static combat and drop events. The database has to be loaded
 * and made current before the cast is fetched, and enemies have to be registered with the pool
 * before one is spawned.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <string>
#include <vector>

#include "combat/CombatController.h"
#include "combat/CombatSettings.h"
#include "combat/DropController.h"
#include "combat/Killable.h"
#include "combat/StatsSettings.h"
#include "content/CharacterPrefabSettings.h"
#include "content/CharacterPrefabs.h"
#include "content/GameScenes.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "map/EnemyController.h"
#include "map/PlayerController.h"
#include "map/SlotNPC.h"
#include "map/Tile.h"
#include "powers/InventoryController.h"
#include "powers/InventoryItemInfo.h"
#include "powers/PowerMultiplayers.h"
#include "util/Random.h"

namespace lw {
namespace {

// The shipped cast: the game's files load, every character builds from them, and fights come out the
// way the art direction intends at the first loop.
class CastTest : public ::testing::Test {
protected:
    CastTest() {
        // The asset types are registered before the load, so that the loader knows them when it
        // meets the files.
        RegisterGameAssetTypes(db);
        AssetLoadResult result = db.LoadDirectory(lw::test::AssetsDir());
        // A failed load is reported here with its message but does not stop the constructor, since
        // fatal assertions cannot be used in one.
        EXPECT_TRUE(result) << result.error;
        AssetDatabase::SetCurrent(&db);
        cast = CharacterPrefabSettings::inst();
    }
    // The current database is a static pointer to the member db, so it is cleared before that
    // member is destroyed.
    ~CastTest() override { AssetDatabase::SetCurrent(nullptr); }

    // Expects a name that the database holds. The reference points into the loaded asset and lasts
    // as long as db does.
    const Stats& StatsOf(const std::string& name) { return db.Find<StatsSettings>(name)->stats; }

    // The hero against one enemy of `kind` from the pool; the result, or none after a minute.
    std::vector<CombatResultInfo> FightAlone(const std::string& kind) {
        CharacterPrefabs::RegisterEnemies(*cast, ObjectPool::Get());
        // A new hero is built on each call, so no damage carries over from an earlier fight.
        PlayerController* hero = CharacterPrefabs::BuildHero(cast->hero);
        SlotNPC* slot = nullptr;
        CombatController* combat = nullptr;
        {
            // Holds back Awake until the block closes, so the combat controller wakes with its
            // settings in place and the slot is ready before an enemy is added.
            ActivationBatch batch;
            GameObject* tile = GameObject::Create("Tile");
            tile->AddComponent<Tile>();
            slot = tile->AddComponent<SlotNPC>();
            combat = GameObject::Create("Combat")->AddComponent<CombatController>();
            combat->settings = db.FindFirst<CombatSettings>();
        }
        GameObject* enemy = ObjectPool::Get().Spawn(kind);
        slot->AddEnemy(enemy->GetComponent<EnemyController>());
        std::vector<CombatResultInfo> results;
        // The event is static and the lambda holds the local results by reference, so the listener
        // has to be removed before this method returns.
        CombatController::onCombatEnd.Add([&](CombatResultInfo r) { results.push_back(r); }, this);
        engine.RunFrames(1);
        combat->InitiateCombat(slot, hero);
        // The whole minute is run even when the fight is over early, so a result reported twice
        // would show up as a second entry.
        engine.RunSeconds(60.0);
        CombatController::onCombatEnd.RemoveByKey(this);
        return results;
    }

    Engine engine;
    AssetDatabase db;
    CharacterPrefabSettings* cast = nullptr;
};

TEST_F(CastTest, EveryRemoteKeyHasItsStatsAndEveryLoopItsFactor) {
    for (const char* name : {"StatsPlayer", "StatsWitch", "StatsGolem", "StatsGoblin", "StatsBandit",
                             "StatsSkeleton", "StatsSlime", "StatsBoss"})
        EXPECT_NE(db.Find<StatsSettings>(name), nullptr) << name;
    auto* multis = db.FindFirst<PowerMultiplayers>();
    ASSERT_NE(multis, nullptr);
    EXPECT_GE(multis->multis.size(), 13u) << "loop counts 0 to 12 at least";
    // The factors may stay level from one loop to the next but must not drop.
    for (size_t i = 1; i < multis->multis.size(); ++i) EXPECT_GE(multis->multis[i], multis->multis[i - 1]);
}

TEST_F(CastTest, TheEnemiesHaveTheirCharacter) {
    const Stats& goblin = StatsOf("StatsGoblin");
    const Stats& golem = StatsOf("StatsGolem");
    const char* others[] = {"StatsBandit", "StatsSkeleton", "StatsSlime", "StatsWitch", "StatsGolem"};
    for (const char* name : others) {
        SCOPED_TRACE(name);
        const Stats& s = StatsOf(name);
        EXPECT_LT(goblin.maxHp, s.maxHp) << "goblins are the weakest";
        EXPECT_LT(goblin.turnDuration(), s.turnDuration()) << "and the quickest";
        // The golem is itself in the list and is recognised by its hit points; compared with
        // itself, the strict checks below would fail.
        if (s.maxHp != golem.maxHp) {
            EXPECT_GT(golem.turnDuration(), s.turnDuration()) << "golems are the slowest";
            EXPECT_GT(golem.armor, s.armor) << "and the most armored";
            // The small margin lets the skeleton pass against itself and still catches another
            // enemy that dodges noticeably more.
            EXPECT_GT(StatsOf("StatsSkeleton").dodge + 0.001f, s.dodge) << "skeletons dodge the most";
        }
        if (std::string(name) != "StatsSlime") {
            EXPECT_EQ(s.regenHp, 0) << "only slimes regenerate";
        }
    }
    EXPECT_GT(StatsOf("StatsBandit").armor, 0);
    // These two stop the test on failure, because the next line reads the first attack.
    ASSERT_NE(StatsOf("StatsWitch").attacks, nullptr);
    ASSERT_FALSE(StatsOf("StatsWitch").attacks->empty());
    EXPECT_NE(StatsOf("StatsWitch").attacks->front()->element, Element::None)
        << "witches fight with an element";
    EXPECT_EQ(db.Find<StatsSettings>("StatsPlayer")->stats.attacks->size(), 1u);
    EXPECT_NE(StatsOf("StatsPlayer").defence, nullptr);
}

TEST_F(CastTest, AFreshHeroBeatsOneOfEachEnemyButNotTheHollowKing) {
    // Seeded once for the whole loop: each fight continues the random sequence where the previous
    // one left it, so the order of the enemies influences the draws.
    Random::InitState(7);
    for (const auto& kind : cast->enemies) {
        SCOPED_TRACE(kind.key);
        auto results = FightAlone(kind.key);
        ASSERT_EQ(results.size(), 1u) << "decided within a minute";
        EXPECT_EQ(results[0].boss, kind.tag == "Boss");
        // The boss must not merely survive: results holds exactly one entry, so the fight has to
        // end in the hero's defeat within the minute.
        EXPECT_EQ(results[0].playerWin, kind.tag != "Boss");
    }
}

TEST_F(CastTest, AChosenEnemyDropsOnDeathAndGoesBackToThePool) {
    Random::InitState(7);  // the goblin may dodge; a fixed draw keeps the one blow a hit
    CharacterPrefabs::RegisterEnemies(*cast, ObjectPool::Get());
    GameObject* goblin = ObjectPool::Get().Spawn("Goblin");
    // The goblin gets its hit points in this frame, so it has to come before the blow.
    engine.RunFrames(1);
    goblin->GetComponent<DropController>()->SetAsDropCreator(
        GameObject::Create("Hero")->AddComponent<InventoryController>());
    int drops = 0;
    DropController::onItemDrop.Add([&](const std::shared_ptr<InventoryItemInfo>&) { ++drops; }, this);
    goblin->GetComponent<Killable>()->TakeDamage(AttackInfo{0, Element::None, 1000});
    DropController::onItemDrop.RemoveByKey(this);
    EXPECT_EQ(drops, 1);
    // The drop comes at once with the death, while the body stays out of the pool until
    // despawnDelay has passed.
    EXPECT_TRUE(ObjectPool::Get().IsSpawned(goblin));
    engine.RunSeconds(cast->FindEnemy("Goblin")->despawnDelay + 0.1);
    EXPECT_FALSE(ObjectPool::Get().IsSpawned(goblin));
}

}  // namespace
}  // namespace lw
