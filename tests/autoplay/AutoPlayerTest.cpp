#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "autoplay/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "game/GameC.h"
#include "map/PlayerLoopController.h"
#include "powers/InventoryItemInfo.h"
#include "powers/LootGenerator.h"
#include "save/SLS.h"
#include "services/TempDir.h"
#include "sim/Simulator.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"

namespace lw {
namespace {

std::shared_ptr<InventoryItemInfo> Item(InventoryItemType type, int damage, int hp, float armor = 0,
                                        float dodge = 0, int regen = 0) {
    auto item = std::make_shared<InventoryItemInfo>();
    item->itemType = type;
    item->stats.baseAttackDamage = damage;
    item->stats.maxHp = hp;
    item->stats.armor = armor;
    item->stats.dodge = dodge;
    item->stats.regenHp = regen;
    return item;
}

LootGenerator Bases() {
    LootGenerator loot;
    loot.baseDamage = 10;
    loot.baseHp = 50;
    loot.baseArmor = 5;
    loot.baseDodge = 0.1f;
    loot.baseRegen = 5;
    return loot;
}

TEST(AutoPlayerPolicy, NamesReadBackAndNothingElseReads) {
    for (PlayPolicy p : {PlayPolicy::Greedy, PlayPolicy::Random}) {
        PlayPolicy back = p == PlayPolicy::Greedy ? PlayPolicy::Random : PlayPolicy::Greedy;
        ASSERT_TRUE(ParsePolicy(PolicyName(p), back));
        EXPECT_EQ(back, p);
    }
    PlayPolicy p = PlayPolicy::Random;
    for (const char* bad : {"", "Greedy", "greedy ", "best"}) EXPECT_FALSE(ParsePolicy(bad, p)) << bad;
    EXPECT_EQ(p, PlayPolicy::Random) << "a bad name leaves the policy alone";
}

// Every stat counts in steps of its loot base, so a step of any stat weighs the same.
TEST(AutoPlayerItemScore, CountsEveryStatInStepsOfItsLootBase) {
    const LootGenerator loot = Bases();
    EXPECT_FLOAT_EQ(AutoPlayer::ItemScore(Item(InventoryItemType::Weapon, 20, 0).get(), &loot), 2);
    EXPECT_FLOAT_EQ(AutoPlayer::ItemScore(Item(InventoryItemType::Head, 0, 75, 5, 0.2f, 5).get(), &loot),
                    1.5f + 1 + 2 + 1);
    EXPECT_FLOAT_EQ(AutoPlayer::ItemScore(nullptr, &loot), 0);
    LootGenerator noArmor = Bases();
    noArmor.baseArmor = 0;
    EXPECT_FLOAT_EQ(AutoPlayer::ItemScore(Item(InventoryItemType::Body, 0, 50, 30).get(), &noArmor), 1)
        << "a stat without a base step does not count (rather than dividing by zero)";
}

TEST(AutoPlayerGreedyPicks, TakesTheBestOfEachSlotWhenItBeatsTheWornOne) {
    const LootGenerator loot = Bases();
    const auto wornHead = Item(InventoryItemType::Head, 0, 100);  // 2 steps
    auto worn = [&](InventoryItemType type) -> const InventoryItemInfo* {
        return type == InventoryItemType::Head ? wornHead.get() : nullptr;
    };
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<InventoryItemInfo>> offer;
        std::vector<bool> take;
    };
    const Case cases[] = {
        {"nothing worn: any item helps", {Item(InventoryItemType::Weapon, 10, 0)}, {true}},
        {"worse than worn", {Item(InventoryItemType::Head, 0, 50)}, {false}},
        {"as good as worn", {Item(InventoryItemType::Head, 0, 100)}, {false}},
        {"better than worn, by another stat", {Item(InventoryItemType::Head, 0, 50, 10)}, {true}},
        {"only the best of one slot",
         {Item(InventoryItemType::Feet, 0, 50), Item(InventoryItemType::Feet, 0, 150),
          Item(InventoryItemType::Feet, 0, 100)},
         {false, true, false}},
        {"the first of equals",
         {Item(InventoryItemType::Legs, 0, 50), Item(InventoryItemType::Legs, 10, 0)},
         {true, false}},
        {"taken places skipped",
         {nullptr, Item(InventoryItemType::Weapon, 10, 0), nullptr},
         {false, true, false}},
        {"slots decided apart",
         {Item(InventoryItemType::Head, 0, 50), Item(InventoryItemType::Weapon, 30, 0),
          Item(InventoryItemType::Head, 0, 200)},
         {false, true, true}},
        {"an item of nothing", {Item(InventoryItemType::Body, 0, 0)}, {false}},
    };
    for (const Case& c : cases) EXPECT_EQ(AutoPlayer::GreedyPicks(c.offer, worn, &loot), c.take) << c.what;
}

// The built-in player answers the level's real screens: the hero wears what it took and the buildings it
// picked stand on the map, and the two policies choose differently from the same dice.
TEST(AutoPlayerLevels, BothPoliciesPickBuildingsAndItemsAndChooseDifferently) {
    SimReport greedy, random;
    SimOptions options;
    options.levels = 4;
    options.seed = 12;
    options.jobs = 2;
    std::string error;
    ASSERT_TRUE(Simulator::Run(options, greedy, error)) << error;
    options.policy = PlayPolicy::Random;
    ASSERT_TRUE(Simulator::Run(options, random, error)) << error;
    bool differ = false;
    for (size_t i = 0; i < greedy.runs.size(); ++i) {
        for (const SimReport* report : {&greedy, &random}) {
            const SimLevelResult& r = report->runs[i];
            SCOPED_TRACE(report->policy + " " + std::to_string(r.seed));
            EXPECT_TRUE(r.finished);
            if (r.loops >= 3) {
                EXPECT_FALSE(r.builds.empty()) << "a building was picked and placed";
                EXPECT_GT(r.itemsOffered, 0);
            }
        }
        differ |=
            greedy.runs[i].builds != random.runs[i].builds || greedy.runs[i].items != random.runs[i].items;
    }
    EXPECT_TRUE(differ);
    int greedyTaken = 0, greedyOffered = 0;
    for (const SimLevelResult& r : greedy.runs)
        greedyTaken += static_cast<int>(r.items.size()), greedyOffered += r.itemsOffered;
    EXPECT_LT(greedyTaken, greedyOffered) << "greedy leaves the items that would not help";
}

// A player switched on while a choice is already up (the driver's autoplay) answers it: it does not
// wait for an input sequence it did not see start.
TEST(AutoPlayerLevels, SwitchedOnWhileAChoiceWaitsItAnswersIt) {
    GameApp app;
    AppOptions options;
    options.headless = true;
    options.seed = 5;
    options.now = "2024-06-01T12:00:00Z";
    options.saveFile = Simulator::DefaultSaveFile(GameApp::DefaultAssetsDir());
    std::string error;
    ASSERT_TRUE(app.Boot(options, error)) << error;
    auto choiceUp = [] {
        LevelUI* ui = LevelUI::registered();
        if (!ui) return false;
        return (ui->itemSelectorUI && ui->itemSelectorUI->shown()) ||
               (ui->buildSelectorUI && !ui->buildSelectorUI->offered().empty());
    };
    {
        // This one sees the choice but would think about it for ever.
        AutoPlayer watcher(app.engine());
        watcher.SetThinkTime(1e9);
        watcher.SetOn(true);
        for (int i = 0; i < 60 * 600 && !choiceUp(); ++i) app.engine().RunFrames(1);
        ASSERT_TRUE(choiceUp()) << "the level put up a choice";
        app.engine().RunFrames(30);
        ASSERT_TRUE(choiceUp()) << "nobody answered it";
    }
    AutoPlayer player(app.engine());
    player.SetOn(true);
    for (int i = 0; i < 60 && player.choicesAnswered() == 0; ++i) app.engine().RunFrames(1);
    EXPECT_GT(player.choicesAnswered(), 0);
}

// A watched run goes on by itself: a new player's tutorial levels (the narrator's lines read, each level
// ending won at its first loop) are continued one after the other, each moving the tutorial on, and then
// the game's first level begins. Without being told to go on it stays on the first end screen.
TEST(AutoPlayerLevels, ToldToGoOnItPlaysThroughTheTutorialIntoTheGame) {
    for (bool goesOn : {false, true}) {
        SCOPED_TRACE(goesOn ? "goes on" : "stays");
        test::TempDir tmp;
        const std::string dir = (tmp / "data").string();
        GameApp app;
        AppOptions options;
        options.headless = true;
        options.seed = 3;
        options.dataDir = dir;
        options.now = "2024-06-01T12:00:00Z";
        std::string error;
        ASSERT_TRUE(app.Boot(options, error)) << error;
        AutoPlayer& player = app.autoPlayer();
        player.SetThinkTime(0.5);
        player.SetGoesOnAfterTheEnd(goesOn);
        player.SetOn(true);
        std::vector<int> steps;  // the tutorial step at each level end
        GameC::onLevelEnd.Add([&steps](bool) { steps.push_back(SLS::Data().FTUE.CoreIndexFTUE.Value()); },
                              &steps);
        // Until a game level runs, or the first end screen has stood long enough to be sure it stays.
        auto gameLevel = [&player] {
            return PlayerLoopController::registered() && !SLS::Data().FTUE.CoreFTUE.Value() &&
                   player.levelsBegun() >= 4;
        };
        for (int i = 0; i < 60 * 300 && !gameLevel() && (goesOn || steps.empty()); ++i)
            app.engine().RunFrames(1);
        if (!goesOn) app.engine().RunFrames(60 * 10);
        GameC::onLevelEnd.RemoveByKey(&steps);
        const FTUEData& ftue = SLS::Data().FTUE;
        if (goesOn) {
            EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
            EXPECT_FALSE(ftue.CoreFTUE.Value());
            EXPECT_EQ(ftue.CoreIndexFTUE.Value(), 3);
            ASSERT_NE(PlayerLoopController::registered(), nullptr) << "a game level runs";
            EXPECT_EQ(player.levelsBegun(), 4);
        } else {
            EXPECT_EQ(steps, (std::vector<int>{0}));
            EXPECT_TRUE(ftue.CoreFTUE.Value());
            EXPECT_EQ(ftue.CoreIndexFTUE.Value(), 0) << "the first tutorial level was never left";
            EXPECT_EQ(player.levelsBegun(), 1);
        }
        app.Quit();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace lw
