/*
 * Checks the element chances, the choice of a table group by those chances, and the loading of
 * building records from JSON text. The chances sit in one static list,
 * BuildElementGenerator::elemets, which outlives each engine and each test, so a test fills it
 * through SetChances or a generator before it reads the ranking from GetSorted or an index from
 * GetChance. The tests that judge many random draws seed Random with a fixed number first, so that
 * their outcome repeats from run to run.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "build/BuildElementGenerator.h"
#include "build/BuildInfo.h"
#include "build/BuildManagerSettings.h"
#include "build/BuildPrefab.h"
#include "build/BuildTable.h"
#include "content/GameScenes.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "util/Random.h"

namespace lw {
namespace {

// Keeps only the elements of GetSorted, so that a test can compare the order without spelling out
// the chances.
std::vector<Element> Ranking() {
    std::vector<Element> order;
    for (const ElemetChance& e : BuildElementGenerator::GetSorted()) order.push_back(e.element);
    return order;
}

// The reset comes first, so that the writes by index do not depend on what an earlier test left in
// the static list. The indices stand for Fire, Earth and Water in that order, as the generation
// test asserts.
void SetChances(int fire, int earth, int water) {
    BuildElementGenerator::ResetElements();
    BuildElementGenerator::elemets[0].chance = fire;
    BuildElementGenerator::elemets[1].chance = earth;
    BuildElementGenerator::elemets[2].chance = water;
}

// Groups pointed at the current element chances, as the level's random rule does.
std::vector<BuildElemet> GroupsOnChances() {
    // Each group holds an address inside the static list, not a copy. It therefore shows the
    // chance present at the time of the call, and it must be built anew if the list's storage ever
    // moves.
    std::vector<BuildElemet> groups(3);
    for (size_t i = 0; i < 3; ++i) groups[i].element = &BuildElementGenerator::elemets[i];
    return groups;
}

TEST(BuildElements, GenerateSharesOutHundredAndNeverLeadsWithFireThenEarth) {
    Engine engine;
    GameObject* go = engine.scenes().LoadScene(-1)->CreateObject("Generator");
    auto* gen = go->AddComponent<BuildElementGenerator>();
    int generations = 0;
    gen->onGeneration.Add([&] { ++generations; });
    Random::InitState(11);
    std::set<Element> leaders;
    const int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        gen->Generate();
        const auto& e = BuildElementGenerator::elemets;
        ASSERT_EQ(e.size(), 3u);
        ASSERT_EQ(e[0].element, Element::Fire);
        ASSERT_EQ(e[1].element, Element::Earth);
        ASSERT_EQ(e[2].element, Element::Water);
        int sum = 0;
        for (const ElemetChance& c : e) {
            ASSERT_GE(c.chance, 0);
            ASSERT_LE(c.chance, 100);
            sum += c.chance;
        }
        // The sum has to be exactly 100 because GetChance gives group 0 for whatever the chances
        // leave uncovered: with 0/30/0 it returns 0 as well as 1.
        ASSERT_EQ(sum, 100) << "draw " << i;
        const std::vector<Element> rank = Ranking();
        // Only Fire first with Earth second is barred; Fire then Water and Earth then Fire may
        // both occur. Ties count too: 40/40/20 ranks Fire before Earth by list order, so that draw
        // may not come out either.
        ASSERT_FALSE(rank[0] == Element::Fire && rank[1] == Element::Earth)
            << "draw " << i << ": " << e[0].chance << "/" << e[1].chance << "/" << e[2].chance;
        leaders.insert(rank[0]);
    }
    EXPECT_EQ(generations, kDraws);  // once per finished draw, never for a redrawn one
    // Keeps the rule above from being met too broadly, for instance by never letting Fire lead at
    // all.
    EXPECT_EQ(leaders, (std::set<Element>{Element::Fire, Element::Earth, Element::Water}));
}

TEST(BuildElements, RankingIsByChanceAndKeepsListOrderOnTies) {
    struct Case {
        int fire, earth, water;
        std::vector<Element> expected;
    };
    using E = Element;
    // The expected orders show the tie rule at each position: in 20/40/40 Earth precedes Water
    // because it is listed earlier, in 50/0/50 Fire precedes Water, and with all zeros the list
    // order remains as it was.
    const Case cases[] = {
        {40, 40, 20, {E::Fire, E::Earth, E::Water}}, {20, 40, 40, {E::Earth, E::Water, E::Fire}},
        {0, 0, 0, {E::Fire, E::Earth, E::Water}},    {10, 50, 40, {E::Earth, E::Water, E::Fire}},
        {30, 0, 70, {E::Water, E::Fire, E::Earth}},  {50, 0, 50, {E::Fire, E::Water, E::Earth}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fire) + "/" + std::to_string(c.earth) + "/" + std::to_string(c.water));
        SetChances(c.fire, c.earth, c.water);
        EXPECT_EQ(Ranking(), c.expected);
    }
}

TEST(BuildElements, GetChanceFollowsTheRunningSumAndFallsBackToTheFirstGroup) {
    struct Case {
        const char* what;
        int fire, earth, water;
        std::set<int> allowed;  // every index that may come out; each must come out at least once
    };
    // Chances are added up in group order. With 50/0/50 the sum stands at 50 after Fire and still
    // at 50 after Earth, so no draw can land on Earth. With 0/30/0 it ends at 30, and draws beyond
    // that fall back to index 0.
    const Case cases[] = {
        {"water only", 0, 0, 100, {2}},
        {"all zero falls back to 0", 0, 0, 0, {0}},
        {"earth only", 0, 100, 0, {1}},
        {"fire and water, never earth", 50, 0, 50, {0, 2}},
        {"sum below 100: earth or the fall-back", 0, 30, 0, {0, 1}},
    };
    Random::InitState(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetChances(c.fire, c.earth, c.water);
        const std::vector<BuildElemet> groups = GroupsOnChances();
        std::map<int, int> seen;
        // The least likely allowed index carries a weight of 30 in 100, so about 180 of the 600
        // draws should hit it, and a missing index points to a real change.
        for (int i = 0; i < 600; ++i) ++seen[BuildTable::GetChance(groups)];
        std::set<int> indices;
        for (auto [index, n] : seen) indices.insert(index);
        EXPECT_EQ(indices, c.allowed);
    }
    // A group whose chance is not filled in counts as 0; no groups at all gives 0 as well.
    SetChances(0, 100, 0);
    std::vector<BuildElemet> groups = GroupsOnChances();
    // Earth held the whole weight of 100. Without its chance the sum is 0, so the result must be
    // the fall-back 0 and never 1.
    groups[1].element = nullptr;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(BuildTable::GetChance(groups), 0);
    EXPECT_EQ(BuildTable::GetChance({}), 0);
}

// The menu: on its load the generator fills the chances (the tutorial's fixed ones while the element
// tutorial is pending, a draw otherwise) and shows the leading element twice and the second once.
TEST(BuildElements, MenuLoadUsesTutorialChancesWhilePendingAndShowsTheLeaders) {
    struct Case {
        bool elementFtue;
    };
    for (Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.elementFtue ? "tutorial pending" : "tutorial done");
        Engine engine;
        Scene* scene = engine.scenes().LoadScene(-1);
        BuildElementGenerator* gen = nullptr;
        std::vector<Image*> images;
        {
            // The batch has its own scope, so that it ends before the tutorial flag is set and the
            // menu event is raised.
            ActivationBatch batch;
            GameObject* core = scene->CreateObject("Core");
            core->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
            GameObject* menu = scene->CreateObject("Menu");
            gen = menu->AddComponent<BuildElementGenerator>();
            for (int i = 0; i < 3; ++i) {
                images.push_back(GameObject::CreateUI("Icon" + std::to_string(i), &menu->transform())
                                     ->AddComponent<Image>());
                gen->elementIcons.push_back(images.back());
            }
            // The order differs from the Fire, Earth, Water of the chances on purpose: an icon
            // looked up by position instead of by element would be the wrong one.
            gen->elementPrites = {
                {Element::Water, "icon_water"}, {Element::Fire, "icon_fire"}, {Element::Earth, "icon_earth"}};
            // These rank Water 50, Earth 30, Fire 20, so the first two icons must show water and
            // the third earth.
            gen->valuesFTUE = {20, 30, 50};
        }
        SLS::Data().FTUE.ElementFTUE.SetValue(c.elementFtue);
        int generations = 0;
        gen->onGeneration.Add([&] { ++generations; });
        // In the tutorial case the load must turn this into 20; in the other case a new draw must
        // replace it.
        BuildElementGenerator::elemets[0].chance = 77;  // left over from an earlier menu

        GameC::onMenuLoad.Invoke();

        const auto& e = BuildElementGenerator::elemets;
        const std::vector<ElemetChance> ranked = BuildElementGenerator::GetSorted();
        const std::map<Element, std::string> icon{
            {Element::Fire, "icon_fire"}, {Element::Earth, "icon_earth"}, {Element::Water, "icon_water"}};
        if (c.elementFtue) {
            EXPECT_EQ(e[0].chance, 20);
            EXPECT_EQ(e[1].chance, 30);
            EXPECT_EQ(e[2].chance, 50);
            // The fixed chances are copied in without a draw, so listeners of onGeneration hear
            // nothing.
            EXPECT_EQ(generations, 0);
            EXPECT_EQ(images[0]->sprite, "icon_water");
            EXPECT_EQ(images[2]->sprite, "icon_earth");
        } else {
            EXPECT_EQ(e[0].chance + e[1].chance + e[2].chance, 100);
            EXPECT_EQ(generations, 1);
        }
        EXPECT_EQ(images[0]->sprite, icon.at(ranked[0].element));
        EXPECT_EQ(images[1]->sprite, icon.at(ranked[0].element));
        EXPECT_EQ(images[2]->sprite, icon.at(ranked[1].element));
    }
    // The generator went with its menu: another menu load reaches nobody.
    BuildElementGenerator::elemets[0].chance = 5;
    // Both engines ended with their loop pass. A generator still listening would write new chances
    // over the 5.
    GameC::onMenuLoad.Invoke();
    EXPECT_EQ(BuildElementGenerator::elemets[0].chance, 5);
}

// Designers write tables and pools as files: the records nest, references resolve, defaults hold.
TEST(BuildAssets, TablesAndPoolsLoadFromFiles) {
    AssetDatabase db;
    RegisterGameAssetTypes(db);
    // The second entry of the table's first group leaves out minLevel, and the Hut entry of the
    // pool leaves out maxCount, so that the defaults 0 and -1 can be checked. The empty group in
    // the middle must survive, because groups are told apart by their index.
    const char* text = R"({"assets": [
        {"type": "BuildInfo", "name": "TowerInfo", "buildName": "Tower", "icon": "tower"},
        {"type": "BuildPrefab", "name": "Tower", "info": "TowerInfo", "placeType": "Far"},
        {"type": "BuildPrefab", "name": "Hut", "info": "TowerInfo", "placeType": "Close"},
        {"type": "BuildTable", "name": "Table", "builds": [
            {"builds": [{"minLevel": 2, "build": "Tower"}, {"build": "Hut"}]},
            {"builds": []},
            {"builds": [{"minLevel": 1, "build": "Hut"}]}]},
        {"type": "BuildManagerSettings", "name": "Pool",
         "buildPool": [{"maxCount": 2, "build": "Tower"}, {"build": "Hut"}]}
    ]})";
    AssetLoadResult result = db.LoadFromString(text, "assets/build/Test.json");
    ASSERT_TRUE(result) << result.error;
    const auto* tower = db.Find<BuildPrefab>("Tower");
    const auto* hut = db.Find<BuildPrefab>("Hut");
    ASSERT_TRUE(tower && hut);
    EXPECT_EQ(tower->placeType, BuildPlaceType::Far);
    EXPECT_EQ(tower->info->buildName, "Tower");

    const auto* table = db.Find<BuildTable>("Table");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->builds.size(), 3u);
    ASSERT_EQ(table->builds[0].builds.size(), 2u);
    EXPECT_EQ(table->builds[0].builds[0].minLevel, 2);
    // Compares addresses: the reference must lead to the very record that Find returns, not to an
    // equal copy.
    EXPECT_EQ(table->builds[0].builds[0].build.get(), tower);
    EXPECT_EQ(table->builds[0].builds[1].minLevel, 0);
    EXPECT_EQ(table->builds[0].builds[1].build.get(), hut);
    EXPECT_TRUE(table->builds[1].builds.empty());
    EXPECT_EQ(table->builds[0].element, nullptr);  // filled in by the level, not by the file

    const auto* pool = db.Find<BuildManagerSettings>("Pool");
    ASSERT_TRUE(pool);
    // The file does not set this field, so 3 is the default.
    EXPECT_EQ(pool->buildPerSelection, 3);
    ASSERT_EQ(pool->buildPool.size(), 2u);
    EXPECT_EQ(pool->buildPool[0].maxCount, 2);
    EXPECT_EQ(pool->buildPool[1].maxCount, -1);  // unlimited unless the designer says otherwise

    // A pool entry naming no building, or a building that does not exist, stops the load.
    for (const char* bad : {R"({"type": "BuildManagerSettings", "buildPool": [{"maxCount": 1}]})",
                            R"({"type": "BuildManagerSettings", "buildPool": [{"build": "Nope"}]})"}) {
        SCOPED_TRACE(bad);
        // A new database for each text, so that a failure cannot come from records of an earlier
        // load.
        AssetDatabase other;
        RegisterGameAssetTypes(other);
        EXPECT_FALSE(other.LoadFromString(bad, "assets/build/Bad.json"));
    }
}

TEST(BuildAssets, SelectRandomBuildDrawsUniformlyFromThePool) {
    BuildPrefab a, b;
    a.name = "A", b.name = "B";
    std::vector<BuildCount> pool(2);
    pool[0].build = AssetRef<BuildPrefab>(&a);
    pool[1].build = AssetRef<BuildPrefab>(&b);
    Random::InitState(3);
    std::map<const BuildPrefab*, int> seen;
    for (int i = 0; i < 200; ++i) {
        const auto picks = BuildManagerSettings::SelectRandomBuild(3, pool);
        // Three picks from a pool of two entries mean that an entry may be drawn more than once in
        // one selection.
        ASSERT_EQ(picks.size(), 3u);
        for (const BuildPrefab* p : picks) ++seen[p];
    }
    EXPECT_EQ(seen.size(), 2u);
    // 200 rounds of 3 picks make 600, about 300 for each building. The bound of 200 leaves room
    // for chance but catches a lopsided draw.
    EXPECT_GT(seen[&a], 200);
    EXPECT_GT(seen[&b], 200);
    // An empty pool gives an empty list, not three null picks.
    EXPECT_TRUE(BuildManagerSettings::SelectRandomBuild(3, {}).empty());
}

}  // namespace
}  // namespace lw
