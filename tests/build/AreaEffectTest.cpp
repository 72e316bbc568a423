/*
 * Checks how buildings hand effects to the tiles around them, and what those effects then do on
 * the ground and in a fight. A fixture builds a small map in a running engine, and each test
 * places buildings by passing a tile to SetEffects, then reads the lists that the affected ground
 * keeps. The same route is followed back through RemoveSpawners or RemoveEffectData, because
 * taking an effect off must undo exactly what was added. Particles come from the shared object
 * pool, so its spawned and parked counts are checked next to the lists. The last test carries the
 * effects on into the stats of two fighters and out again when the combat ends.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "build/AffectionRadius.h"
#include "build/BuildAffector.h"
#include "build/EffectSettings.h"
#include "build/EffectVfx.h"
#include "build/SlotAffected.h"
#include "combat/CombatController.h"
#include "combat/CombatSettings.h"
#include "combat/CombatTestSupport.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "map/EnemyController.h"
#include "map/MapController.h"
#include "map/MapPositions.h"
#include "map/PlayerController.h"
#include "map/SlotNPC.h"
#include "map/Tile.h"
#include "map/TileGrid.h"
#include "map/TileManager.h"

namespace lw {
namespace {

// With no mask given, every cell of the square is on, so Radius(3) holds nine true entries. To
// switch cells off, a caller passes the whole mask itself, one entry per cell.
AffectionRadius Radius(int size, std::vector<bool> mask = {}) {
    AffectionRadius r;
    r.sizeXY = size;
    r.maskList = mask.empty() ? std::vector<bool>(static_cast<size_t>(size * size), true) : std::move(mask);
    return r;
}

// A 3 by 3 map in a level scene next to the main scene: tile (x, z) stands at world (x, 0, z) and every
// tile is affected ground and an enemy place. The pool has a tile particle "Glow" that circles a square
// of side 1 in 4 seconds.
class AreaEffectTest : public ::testing::Test {
protected:
    AreaEffectTest() {
        engine.scenes().Register(0, "Main", [](Scene&) {});
        engine.scenes().Register(1, "Level", [](Scene&) {});
        engine.scenes().LoadScene(0);
        level = engine.scenes().LoadScene(1);
        engine.scenes().SetActiveScene(level);
        {
            // The batch has a block of its own, so it ends once the map, the grid and all nine
            // tiles exist, and before the tests use any of them.
            ActivationBatch batch;
            GameObject* mapGo = level->CreateObject("Map");
            map = mapGo->AddComponent<MapController>();
            GameObject* gridGo = level->CreateObject("Grid", &mapGo->transform());
            gridGo->AddComponent<TileGrid>();
            gridGo->AddComponent<TileManager>();
            for (int x = 0; x < 3; ++x)
                for (int z = 0; z < 3; ++z) {
                    GameObject* t = level->CreateObject("Tile", &gridGo->transform());
                    t->transform().SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(z)});
                    t->AddComponent<SlotAffected>();
                    t->AddComponent<SlotNPC>();
                    tiles[{x, z}] = t->AddComponent<Tile>();
                }
        }
        // The name is the one an effect gives in tileEffectVfx. Here radius is the full side of
        // the square, so the corners lie 0.5 from the tile centre, and a border of 4 units in 4
        // seconds makes one unit a second.
        ObjectPool::Get().Register("Glow", [](Transform* parent) {
            GameObject* go = GameObject::Create("Glow", parent);
            auto* vfx = go->AddComponent<EffectVfx>();
            vfx->radius = 1;
            vfx->animateTime = 4;
            return go;
        });
    }

    // The fixture owns the effects through unique_ptr, so a returned pointer stays good when later
    // calls make the vector grow. Tests rely on that, since they compare effects by address.
    EffectSettings* Effect(bool friendly, const std::string& vfx = "") {
        auto e = std::make_unique<EffectSettings>();
        e->friendlyEffect = friendly;
        e->tileEffectVfx = vfx;
        effects.push_back(std::move(e));
        return effects.back().get();
    }

    // The building keeps the pointer to the radius, not a copy, so the caller's AffectionRadius
    // has to outlive its use. The building object gets no position: the tile passed to SetEffects
    // decides where it acts.
    BuildAffector* Building(const AffectionRadius* radius, std::vector<const EffectSettings*> given) {
        auto* b = level->CreateObject("Building")->AddComponent<BuildAffector>();
        b->radius = radius;
        b->effects = std::move(given);
        return b;
    }

    // A cell off the map throws here instead of giving null.
    Tile* At(int x, int z) { return tiles.at({x, z}); }
    SlotAffected* Ground(int x, int z) { return At(x, z)->GetSlot<SlotAffected>(); }

    // How many effects each tile carries, for the tiles that carry any.
    std::map<std::pair<int, int>, size_t> Carried() {
        // Tiles without effects are left out, so an empty map means that no ground carries
        // anything, and an expected result lists just the reached cells.
        std::map<std::pair<int, int>, size_t> n;
        for (auto& [cell, tile] : tiles)
            if (size_t k = tile->GetSlot<SlotAffected>()->currentEffects.size()) n[cell] = k;
        return n;
    }

    Engine engine;
    Scene* level = nullptr;
    MapController* map = nullptr;
    std::map<std::pair<int, int>, Tile*> tiles;
    std::vector<std::unique_ptr<EffectSettings>> effects;
};

TEST_F(AreaEffectTest, TheRadiusDecidesWhichGroundGetsTheEffects) {
    std::vector<bool> noCentre(9, true);
    // Entry 4 of the nine is the middle one, row 1 and column 1 counted from 0.
    noCentre[4] = false;
    using Cells = std::map<std::pair<int, int>, size_t>;
    struct Case {
        const char* what;
        AffectionRadius radius;
        std::pair<int, int> at;
        Cells expected;
    };
    // At the corner (0, 0) a size of 3 covers x and z from -1 to 1, nine cells, of which five are
    // off the map and four remain.
    const Case cases[] = {
        {"size 1 is the building's own tile", Radius(1), {1, 1}, {{{1, 1}, 1}}},
        {"size 3 without its centre: the eight neighbours",
         Radius(3, noCentre),
         {1, 1},
         {{{0, 0}, 1},
          {{1, 0}, 1},
          {{2, 0}, 1},
          {{0, 1}, 1},
          {{2, 1}, 1},
          {{0, 2}, 1},
          {{1, 2}, 1},
          {{2, 2}, 1}}},
        {"size 3 at the corner skips the cells off the map",
         Radius(3),
         {0, 0},
         {{{0, 0}, 1}, {{1, 0}, 1}, {{0, 1}, 1}, {{1, 1}, 1}}},
    };
    const EffectSettings* heal = Effect(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildAffector* b = Building(&c.radius, {heal});
        b->SetEffects(At(c.at.first, c.at.second));
        EXPECT_EQ(Carried(), c.expected);
        EXPECT_EQ(b->controlledAffected.size(), c.expected.size());
        // The cases share one map, so each has to clear its own effects or the next would count
        // them too.
        b->RemoveSpawners();
        EXPECT_TRUE(Carried().empty());
        EXPECT_TRUE(b->controlledAffected.empty());
    }

    // Without effects or without a radius a building reaches nothing.
    AffectionRadius all = Radius(3);
    Building(&all, {})->SetEffects(At(1, 1));
    Building(nullptr, {heal})->SetEffects(At(1, 1));
    EXPECT_TRUE(Carried().empty());
}

TEST_F(AreaEffectTest, EffectsStackAndEachCopyShowsItsOwnParticle) {
    AffectionRadius all = Radius(3);
    const EffectSettings* heal = Effect(true, "Glow");
    const EffectSettings* rage = Effect(false);
    BuildAffector* west = Building(&all, {heal, rage});
    BuildAffector* east = Building(&all, {heal});
    west->SetEffects(At(0, 1));
    east->SetEffects(At(2, 1));

    SlotAffected* middle = Ground(1, 1);
    // The order is that of placing, then of each building's own list: heal and rage from the west,
    // then heal from the east. Rage names no particle, so three effects show two.
    EXPECT_EQ(middle->currentEffects, (std::vector<const EffectSettings*>{heal, rage, heal}));
    ASSERT_EQ(middle->effectVfxs.size(), 2u);
    EXPECT_NE(middle->effectVfxs[0].get(), middle->effectVfxs[1].get());
    for (const Ref<GameObject>& vfx : middle->effectVfxs) {
        EXPECT_EQ(vfx->scene(), level) << "the particle belongs to the level";
        EXPECT_TRUE(SamePosition(vfx->transform().position(), {1.5f, 0, 1.5f})) << "the corner of its round";
    }
    EXPECT_EQ(Ground(0, 0)->effectVfxs.size(), 1u);
    EXPECT_EQ(ObjectPool::Get().spawnedCount(), 12);  // each building reaches 6 tiles, 3 of them shared

    // The middle tile holds the same heal pointer twice, and removing the west building may take
    // just one of them. The particle left in the list must be one still in use, not the one handed
    // back. Of the 12 spawned, 6 go back and are parked.
    west->RemoveSpawners();
    EXPECT_EQ(middle->currentEffects, (std::vector<const EffectSettings*>{heal}));
    ASSERT_EQ(middle->effectVfxs.size(), 1u);
    EXPECT_TRUE(ObjectPool::Get().IsSpawned(middle->effectVfxs[0].get()));
    EXPECT_TRUE(Ground(0, 0)->currentEffects.empty());
    EXPECT_TRUE(Ground(0, 0)->effectVfxs.empty());
    EXPECT_EQ(ObjectPool::Get().spawnedCount(), 6);
    EXPECT_EQ(ObjectPool::Get().parkedCount("Glow"), 6);
}

TEST_F(AreaEffectTest, TheTileParticleCirclesTheTileBorderUntilItIsTakenBack) {
    const EffectSettings* heal = Effect(true, "Glow");
    SlotAffected* ground = Ground(2, 0);
    ground->AddEffectData(heal);
    ASSERT_EQ(ground->effectVfxs.size(), 1u);
    Transform& glow = ground->effectVfxs[0]->transform();
    // Relative to the tile centre (2, 0, 0): start in the (+x, +z) corner, then left, back, right, forward.
    struct Point {
        double at;
        Vector3 offset;
    };
    // At one unit a second, 0.5 s is half a side. The last two points lie in later rounds: 5.0 s
    // is 1.0 s into the second, and 8.5 s is 0.5 s into the third, so the motion has to repeat
    // without drifting.
    const Point round[] = {
        {0.0, {0.5f, 0, 0.5f}}, {0.5, {0, 0, 0.5f}},      {1.0, {-0.5f, 0, 0.5f}},
        {1.5, {-0.5f, 0, 0}},   {2.0, {-0.5f, 0, -0.5f}}, {3.0, {0.5f, 0, -0.5f}},
        {4.0, {0.5f, 0, 0.5f}}, {5.0, {-0.5f, 0, 0.5f}},  {8.5, {0, 0, 0.5f}},
    };
    double now = 0;
    for (const Point& p : round) {
        SCOPED_TRACE(p.at);
        // The table holds times from the start, while the engine is run by the difference, for
        // example 1.0 s to get from 3.0 to 4.0.
        engine.RunSeconds(p.at - now);
        now = p.at;
        const Vector3 expected = Vector3{2, 0, 0} + p.offset;
        const Vector3 pos = glow.position();
        EXPECT_NEAR(pos.x, expected.x, 0.02);
        EXPECT_NEAR(pos.y, expected.y, 1e-4);
        EXPECT_NEAR(pos.z, expected.z, 0.02);
    }

    // Kept because the removal empties effectVfxs. The object can still be read afterwards, since
    // the pool parks it and does not destroy it, and its motion must have stopped by then.
    GameObject* shown = ground->effectVfxs[0].get();
    ground->RemoveEffectData(heal);
    EXPECT_TRUE(ground->currentEffects.empty());
    EXPECT_TRUE(ground->effectVfxs.empty());
    EXPECT_FALSE(ObjectPool::Get().IsSpawned(shown));
    EXPECT_FALSE(shown->GetComponent<EffectVfx>()->sequence().IsActive());

    // Handed out again, it starts a new round from its new place.
    Ground(0, 2)->AddEffectData(heal);
    // The parked object is used again, now at tile (0, 2), so its first corner is (0.5, 0, 2.5).
    // After one second x is -0.5, which shows a fresh round and not the old one carried on from
    // 8.5 s.
    ASSERT_EQ(Ground(0, 2)->effectVfxs[0].get(), shown);
    EXPECT_TRUE(SamePosition(shown->transform().position(), {0.5f, 0, 2.5f}));
    engine.RunSeconds(1.0);
    EXPECT_NEAR(shown->transform().position().x, -0.5f, 0.02);
}

// A fight on the middle tile, which two buildings give the same hero-side effect and one an enemy-side
// effect.
TEST_F(AreaEffectTest, AFightAddsEachSidesEffectsAndTakesThemOffExactly) {
    CombatSettings combatSettings;
    combatSettings.preCombatDelay = 0.5f;
    combatSettings.postCombatDelay = 0.5f;
    combatSettings.enemyAttackDelay = {0.25f, 0.25f};
    CombatController* combat = level->CreateObject("Combat")->AddComponent<CombatController>();
    // The controller is given the address of a local, so the settings must last for the whole
    // fight.
    combat->settings = &combatSettings;

    EffectSettings* heal = Effect(true);
    heal->stats.regenHp = 5;
    heal->stats.maxHp = 10;
    heal->stats.dodge = 0.1f;
    heal->stats.armor = 1.5f;
    EffectSettings* rage = Effect(false);
    rage->stats.baseAttackDamage = 3;
    // A size of 1 keeps both buildings to the middle tile, which ends up with heal twice and rage
    // once.
    AffectionRadius own = Radius(1);
    Building(&own, {heal})->SetEffects(At(1, 1));
    Building(&own, {heal, rage})->SetEffects(At(1, 1));

    Stats heroBase = test::MakeStats(100, 50);
    // Regeneration and dodge start above zero, so the checks can tell a bonus that is added from
    // one that replaces the base value.
    heroBase.regenHp = 1;
    heroBase.dodge = 0.05f;
    test::Fighter hero = test::MakeFighter<PlayerController>("Hero", heroBase, "Player");
    test::Fighter enemy = test::MakeFighter<EnemyController>("Goblin", test::MakeStats(40, 10), "Enemy");
    SlotNPC* npc = At(1, 1)->GetSlot<SlotNPC>();
    npc->AddEnemy(enemy.go->GetComponent<EnemyController>());
    engine.RunFrames(1);
    // These are copies taken before the fight, to compare with at the end. The references h and e
    // below show the live stats instead.
    const Stats heroBefore = hero.stats->stats;
    const Stats enemyBefore = enemy.stats->stats;

    int ends = 0;
    CombatController::onCombatEnd.Add([&ends](CombatResultInfo) { ++ends; }, this);
    combat->InitiateCombat(npc, hero.go->GetComponent<PlayerController>());
    const Stats& h = hero.stats->stats;
    const Stats& e = enemy.stats->stats;
    // No frame has run since InitiateCombat, so the effects must already be in the stats when that
    // call returns. Each heal counts: armour is 2 x 1.5 = 3, and dodge is 0.05 + 2 x 0.1.
    EXPECT_EQ(h.regenHp, 1 + 10) << "two copies of +5";
    EXPECT_EQ(h.maxHp, 100 + 20);
    EXPECT_FLOAT_EQ(h.dodge, 0.05f + 0.2f);
    EXPECT_FLOAT_EQ(h.armor, 3.0f);
    EXPECT_EQ(h.baseAttackDamage, 50) << "the enemies' effect is not the hero's";
    EXPECT_FLOAT_EQ(h.turnDuration(), heroBefore.turnDuration()) << "an effect leaves the pace alone";
    EXPECT_EQ(e.baseAttackDamage, 10 + 3);
    EXPECT_EQ(e.regenHp, 0);
    EXPECT_EQ(e.maxHp, 40);

    // Two seconds leave room for both half-second delays and the blows between them; the hero's 50
    // damage is more than the goblin's 40 health.
    engine.RunSeconds(2);
    ASSERT_EQ(ends, 1);
    CombatController::onCombatEnd.RemoveByKey(this);
    // The fields compared are those the two effects change, plus multiTurnDuration, which they
    // must leave alone. A bonus taken off once too often or too seldom would show here.
    for (const auto& [after, before] : {std::pair{&h, &heroBefore}, std::pair{&e, &enemyBefore}}) {
        EXPECT_EQ(after->maxHp, before->maxHp);
        EXPECT_EQ(after->baseAttackDamage, before->baseAttackDamage);
        EXPECT_EQ(after->regenHp, before->regenHp);
        EXPECT_FLOAT_EQ(after->dodge, before->dodge);
        EXPECT_FLOAT_EQ(after->armor, before->armor);
        EXPECT_FLOAT_EQ(after->multiTurnDuration, before->multiTurnDuration);
    }
}

}  // namespace
}  // namespace lw
