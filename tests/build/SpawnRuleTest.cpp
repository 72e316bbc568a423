#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BuildTestSupport.h"
#include "build/BuildElementGenerator.h"
#include "build/BuildTable.h"
#include "build/SpawnRuleBoss.h"
#include "build/SpawnRuleDeterminated.h"
#include "build/SpawnRuleRandom.h"
#include "map/PlayerLoopSettings.h"
#include "util/Random.h"

namespace lw {
namespace {

struct Placement {
    int loop;
    int tile;
    std::string build;
    SlotBuild* slot;
    bool operator==(const Placement& o) const {
        return std::tie(loop, tile, build, slot) == std::tie(o.loop, o.tile, o.build, o.slot);
    }
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << "{loop " << p.loop << ", tile " << p.tile << ", " << p.build << " on "
        << (p.slot ? p.slot->gameObject().name() : "none") << "}";
}

// The tiny level with the automatic builder; its rules are added by each test in the order it wants.
// Every automatic placement is logged with the loop and tile counter at which it happened.
struct RuleLevel : test::TinyLevel {
    GameObject* rules = nullptr;
    AutoBuildManager* autoBuild = nullptr;
    std::vector<Placement> log;
    BuildPrefab* hut = builds.Make("Hut", BuildPlaceType::Close);
    BuildPrefab* tower = builds.Make("Tower", BuildPlaceType::Far);
    BuildPrefab* boss = builds.Make("BossGate", BuildPlaceType::Road);

    RuleLevel() { rules = scene->CreateObject("AutoBuild"); }
    template <class R>
    R* Add() {
        return rules->AddComponent<R>();
    }
    // Adds the builder after the rules, lets everything start, then logs its placements.
    void Start() {
        autoBuild = rules->AddComponent<AutoBuildManager>();
        engine.RunFrames(1);
        autoBuild->onBuildSet.Add([this](Build* b) {
            SlotBuild* on = nullptr;
            for (SlotBuild* s : AllSlots())
                if (s->build.get() == b) on = s;
            log.push_back({plc->loopCount, plc->tileCount, b->prefab->name, on});
        });
    }
    void Play(int fromLoop, int toLoop) {
        for (int loop = fromLoop; loop <= toLoop; ++loop) PlayLoop(loop);
    }
};

TEST(SpawnRules, AScriptedRulePlacesAtItsTileOfItsLoopOnly) {
    RuleLevel level;
    auto* scripted = level.Add<SpawnRuleDeterminated>();
    scripted->buildRules = std::vector<BuildRule>{
        {level.hut, level.close[0], 2, 5},   // mid-loop
        {level.tower, level.far[0], 1, 0},   // at the loop's start
        {level.hut, level.close[1], 1, 7},   // back on the start tile: the counter is one past the road
        {level.hut, level.close[2], 3, 12},  // a tile the counter never reaches
        {level.tower, level.far[1], 9, 0},   // a loop that never comes
    };
    level.Start();
    level.Play(0, 4);
    EXPECT_EQ(level.log, (std::vector<Placement>{{1, 1, "Tower", level.far[0]},
                                                 {1, 7, "Hut", level.close[1]},
                                                 {2, 5, "Hut", level.close[0]}}));
    EXPECT_FALSE(level.close[2]->IsOccupied());
}

TEST(SpawnRules, TheBossBuildingStandsOnTheStartTileFromTheLoopTwoBeforeTheLast) {
    struct Case {
        const char* what;
        bool bossFirst;
        std::vector<int> scriptedLoops;  // the loops whose scripted placement happens
    };
    const Case cases[] = {
        {"boss rule first: the others only run in the boss loop", true, {4}},
        {"boss rule last", false, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuleLevel level;
        PlayerLoopSettings loopSettings;
        loopSettings.totalLoopCount = 6;
        auto addBoss = [&] {
            auto* rule = level.Add<SpawnRuleBoss>();
            rule->settings = &loopSettings;
            rule->bossBuild = level.boss;
            rule->slot = level.close[0];  // replaced by the start tile's slot when the rule starts
        };
        if (c.bossFirst) addBoss();
        auto* scripted = level.Add<SpawnRuleDeterminated>();
        std::vector<BuildRule> rules;
        for (int loop = 0; loop < 6; ++loop)
            rules.push_back({level.hut, level.close[static_cast<size_t>(loop % 3)], loop, 0});
        scripted->buildRules = rules;
        if (!c.bossFirst) addBoss();
        level.Start();
        level.Play(0, 5);

        std::vector<int> bossLoops, scriptedLoops;
        for (const Placement& p : level.log) {
            if (p.build == "BossGate") {
                bossLoops.push_back(p.loop);
                EXPECT_EQ(p.slot, level.roadSlot);
                EXPECT_EQ(p.tile, 1);  // at the loop's start, before the hero moved on
            } else {
                scriptedLoops.push_back(p.loop);
            }
        }
        EXPECT_EQ(bossLoops, std::vector<int>{4});
        EXPECT_EQ(scriptedLoops, c.scriptedLoops);
    }
}

// A table with one group per element, each group's buildings given as (template, minLevel).
BuildTable MakeTable(const std::vector<std::vector<std::pair<BuildPrefab*, int>>>& groups) {
    BuildTable table;
    for (const auto& g : groups) {
        BuildElemet group;
        for (auto [prefab, minLevel] : g) {
            BuildLevel level;
            level.build = AssetRef<BuildPrefab>(prefab);
            level.minLevel = minLevel;
            group.builds.push_back(level);
        }
        table.builds.push_back(group);
    }
    return table;
}

void Chances(int fire, int earth, int water) {
    BuildElementGenerator::ResetElements();
    BuildElementGenerator::elemets[0].chance = fire;
    BuildElementGenerator::elemets[1].chance = earth;
    BuildElementGenerator::elemets[2].chance = water;
}

// The boss rule is asked even when a rule before it has nothing to place: the level never loses its boss.
TEST(SpawnRules, TheBossBuildingComesInItsLoopEvenAfterARuleWithNothingToPlace) {
    RuleLevel level;
    PlayerLoopSettings loopSettings;
    loopSettings.totalLoopCount = 6;
    Chances(100, 0, 0);
    BuildTable table;  // three element groups with no building in them: nothing to place, ever
    table.builds.resize(3);
    auto* random = level.Add<SpawnRuleRandom>();
    random->table = &table;
    random->allSlots = &level.scene->roots().front()->transform();
    auto* boss = level.Add<SpawnRuleBoss>();
    boss->settings = &loopSettings;
    boss->bossBuild = level.boss;
    level.Start();
    level.Play(0, 5);
    std::vector<int> bossLoops;
    for (const Placement& p : level.log)
        if (p.build == "BossGate") bossLoops.push_back(p.loop);
    EXPECT_EQ(bossLoops, std::vector<int>{4});
}

TEST(SpawnRules, ARandomRuleWithoutRoomStopsTheRulesAfterItThatLoop) {
    struct Case {
        const char* what;
        int farTaken;
        std::vector<std::string> placed;
    };
    const Case cases[] = {
        {"a far slot is free", 1, {"Tower", "Hut"}},
        {"every far slot is taken", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuleLevel level;
        Chances(100, 0, 0);
        const BuildTable table = MakeTable({{{level.tower, 0}}, {}, {}});
        auto* random = level.Add<SpawnRuleRandom>();
        random->table = &table;
        random->allSlots = &level.scene->roots().front()->transform();  // the tile grid
        auto* scripted = level.Add<SpawnRuleDeterminated>();
        scripted->buildRules = std::vector<BuildRule>{{level.hut, level.close[0], 1, 0}};
        level.Start();
        for (int i = 0; i < c.farTaken; ++i)
            level.autoBuild->SpawnBuild(level.tower, level.far[static_cast<size_t>(i)]);
        level.log.clear();
        level.PlayLoop(1);
        std::vector<std::string> placed;
        for (const Placement& p : level.log) placed.push_back(p.build);
        EXPECT_EQ(placed, c.placed);
    }
}

TEST(SpawnRules, TheRandomRuleDrawsTheGroupByElementAndWaitsForItsUnlockLoops) {
    RuleLevel level;
    BuildPrefab* fireHut = level.builds.Make("FireHut", BuildPlaceType::Close);
    BuildPrefab* earthHut = level.builds.Make("EarthHut", BuildPlaceType::Close);
    BuildPrefab* waterHut = level.builds.Make("WaterHut", BuildPlaceType::Close);
    BuildPrefab* waterTower = level.builds.Make("WaterTower", BuildPlaceType::Far);
    const BuildTable table = MakeTable({{{fireHut, 0}}, {{earthHut, 0}}, {{waterHut, 3}, {waterTower, 5}}});
    auto* random = level.Add<SpawnRuleRandom>();
    random->table = &table;
    random->allSlots = &level.scene->roots().front()->transform();
    level.Start();
    ASSERT_EQ(random->buildSlots.size(), level.AllSlots().size());
    // The level reads the menu's chances as they are when it plays, through its groups.
    Chances(0, 0, 100);
    Random::InitState(4);
    level.Play(0, 7);

    std::vector<int> loops;
    std::set<std::string> waterBuilds;
    for (const Placement& p : level.log) {
        loops.push_back(p.loop);
        EXPECT_TRUE(p.build == "WaterHut" || (p.build == "WaterTower" && p.loop >= 5))
            << p.build << " " << p.loop;
        EXPECT_EQ(p.slot->placeType, p.build == "WaterHut" ? BuildPlaceType::Close : BuildPlaceType::Far);
        waterBuilds.insert(p.build);
    }
    // Nothing while the water group is locked (no fall-back to another group), then one a loop.
    EXPECT_EQ(loops, (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(waterBuilds, (std::set<std::string>{"WaterHut", "WaterTower"}));
    // The table asset keeps no link to the chances: the level works on its own copy of the groups.
    EXPECT_EQ(table.builds[2].element, nullptr);
    ASSERT_EQ(random->builds.size(), 3u);
    EXPECT_EQ(random->builds[2].element, &BuildElementGenerator::elemets[2]);
}

TEST(SpawnRules, TheRandomRuleFillsOnlyFreeSlotsOfTheBuildingsKind) {
    RuleLevel level;
    Chances(100, 0, 0);
    const BuildTable table = MakeTable({{{level.hut, 0}}, {}, {}});
    auto* random = level.Add<SpawnRuleRandom>();
    random->table = &table;
    random->allSlots = &level.scene->roots().front()->transform();
    level.Start();
    Random::InitState(8);
    level.Play(0, 5);
    std::set<SlotBuild*> used;
    std::vector<int> loops;
    for (const Placement& p : level.log) {
        used.insert(p.slot);
        loops.push_back(p.loop);
    }
    EXPECT_EQ(loops, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(used, (std::set<SlotBuild*>{level.close[0], level.close[1], level.close[2]}));
    EXPECT_EQ(random->GetRandomSlot(level.hut), nullptr);
    EXPECT_NE(random->GetRandomSlot(level.tower), nullptr);
}

}  // namespace
}  // namespace lw
