// Coins and crystals: the totals change at once and are stored, the labels follow (at once, later, or
// counting), and the shop tab stays locked until the equip tutorial is done.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "meta/CoinController.h"
#include "meta/ShopController.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"
#include "support/UiTestSupport.h"

namespace lw {
namespace {

// The save system is created before the coin controller, because the tests and the controller
// share one save document reached through SLS::Data. The engine and the store are members with
// their own initialisers, so both exist before the constructor body creates the first object.
class CurrencyTest : public ::testing::Test {
protected:
    // The three labels are assigned before the single frame at the end runs, so start-up work of
    // the controller finds them in place.
    CurrencyTest() {
        GameObject::Create("Save")->AddComponent<SaveLoadSystem>(store);
        Canvas* canvas = test::MakeCanvas();
        GameObject* bar = GameObject::CreateUI("Bar", &canvas->transform());
        coins = bar->AddComponent<CoinController>();
        coins->coinsCount =
            test::MakeRectAt(&bar->transform(), "Coins", {0, 0, 200, 50})->AddComponent<Text>();
        coins->crystalCount =
            test::MakeRectAt(&bar->transform(), "Crystals", {0, 60, 200, 50})->AddComponent<Text>();
        coins->levelCount =
            test::MakeRectAt(&bar->transform(), "Level", {0, 120, 200, 50})->AddComponent<Text>();
        engine.RunFrames(1);
    }
    // Parses the text as a signed whole number, so "-20" reads as -20. Text that is no number
    // makes stoi throw, which fails the test.
    int Label() const { return std::stoi(coins->coinsCount->text()); }
    SaveLoadData& Data() { return SLS::Data(); }

    Engine engine;
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    CoinController* coins = nullptr;
};

// At 60 frames a second the half-second count takes 30 frames. Frame 15 must therefore show
// something strictly between 250 and 350, and frame 31 the full 350.
TEST_F(CurrencyTest, AnAnimatedAddChangesTheTotalAtOnceAndCountsTheLabelUpOverHalfASecond) {
    coins->SetCoins(250, 0, false);
    EXPECT_EQ(Label(), 250);
    coins->AddCoins(100, 0, true);
    EXPECT_EQ(Data().Game.Coins.Value(), 350);
    int last = Label();
    bool climbed = true;
    for (int frame = 0; frame < 15; ++frame) {  // a quarter of a second
        engine.RunFrames(1);
        // Equal neighbours are accepted, since a label of whole numbers need not move on each
        // frame; only a step down breaks the climb.
        climbed = climbed && Label() >= last;
        last = Label();
    }
    EXPECT_TRUE(climbed);
    EXPECT_GT(Label(), 250);
    EXPECT_LT(Label(), 350) << "still counting";
    engine.RunFrames(16);
    EXPECT_EQ(Label(), 350);
    engine.RunFrames(40);  // the save window of the first change closes
    // ASSERT rather than EXPECT: the next check dereferences the result, so the test has to stop
    // here when nothing is stored.
    ASSERT_TRUE(store->GetString("Data"));
    EXPECT_NE(store->GetString("Data")->find("\"Coins\":{\"Value\":350}"), std::string::npos)
        << "stored by the save window's end";
}

TEST_F(CurrencyTest, ADelayedChangeShowsItsLabelOnlyAfterTheDelay) {
    // framesToLabel counts frames at 60 a second: a delay of 1.5 s is 90, and a delay of 0.5 s
    // followed by the half-second count is 30 + 30. Zero means that the label must be right before
    // another frame runs.
    struct Case {
        float delay;
        bool animate;
        int framesToLabel;  // when the label has the new total
    } cases[] = {{1.5f, false, 90}, {0, false, 0}, {0.5f, true, 30 + 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // Puts the label back to 1000 at once, so the 0 left by the case before cannot pass for
        // this case's result.
        coins->SetCoins(1000, 0, false);
        coins->SetCoins(0, c.delay, c.animate);
        EXPECT_EQ(Data().Game.Coins.Value(), 0) << "the total at once";
        if (c.framesToLabel > 0) {
            // Checks two frames before the due time and again one frame after it, for example at
            // 88 and 91, which leaves room for rounding in the summed frame times.
            engine.RunFrames(c.framesToLabel - 2);
            EXPECT_NE(Label(), 0);
            engine.RunFrames(3);
        }
        EXPECT_EQ(Label(), 0);
    }
}

// The total is not held at zero: 30 - 50 is stored and shown as -20. The last check reads the coin
// label again to prove that the crystal changes, 7 - 2 = 5, left it alone.
TEST_F(CurrencyTest, SpendingMoreThanTheTotalGoesNegativeAndCrystalsCountTheirOwnLabel) {
    coins->SetCoins(30, 0, false);
    coins->RemoveCoins(50, 0, false);
    EXPECT_EQ(Data().Game.Coins.Value(), -20);
    EXPECT_EQ(Label(), -20);
    coins->AddCrystals(7, 0, false);
    coins->RemoveCrystals(2, 0, false);
    EXPECT_EQ(Data().Game.Crystals.Value(), 5);
    EXPECT_EQ(coins->crystalCount->text(), "5");
    EXPECT_EQ(Label(), -20);
}

// The second count starts ten frames into the first, so they overlap for about twenty frames and
// the second ends last, near frame 40. Sixty more frames outlast both, and the label must rest on
// 1010, not on the first count's goal of 1000.
TEST_F(CurrencyTest, TwoQuickChangesCountSideBySideAndTheLaterOneHasTheLastWord) {
    coins->SetCoins(0, 0, false);
    coins->AddCoins(1000, 0, true);
    engine.RunFrames(10);
    coins->AddCoins(10, 0, true);
    engine.RunFrames(60);
    EXPECT_EQ(Data().Game.Coins.Value(), 1010);
    EXPECT_EQ(Label(), 1010);
}

TEST_F(CurrencyTest, EveryMenuLoadShowsTheStoredTotalsAgain) {
    Data().Game.Coins.SetValue(77);  // changed without the controller
    Data().Game.PlayerLevel.SetValue(4);
    EXPECT_NE(Label(), 77);
    // The event is static, so the controller hears it without a GameC object in the scene. Until
    // it is raised, values written straight to the save do not reach the labels.
    GameC::onMenuLoad.Invoke();
    EXPECT_EQ(Label(), 77);
    EXPECT_EQ(coins->levelCount->text(), "4");
}

TEST_F(CurrencyTest, TheShopTabUnlocksAtTheMenuLoadAfterTheEquipTutorial) {
    Canvas* canvas = test::MakeCanvas("Tabs");
    Image* icon = test::MakeImageAt(&canvas->transform(), "Shop", {0, 0, 100, 100});
    auto* shop = icon->gameObject().AddComponent<ShopController>();
    shop->shopTab = icon->gameObject().AddComponent<Button>();
    shop->tabIcon = icon;
    shop->lockIcon = "padlock";
    shop->shopIcon = "shop";
    engine.RunFrames(1);
    EXPECT_FALSE(shop->shopTab->interactable()) << "a new save has the equip tutorial pending";
    EXPECT_EQ(icon->sprite, "padlock");
    // True means that the tutorial is still pending, so false marks it as done. The tab reads the
    // flag at the menu load and does not follow its changes.
    Data().FTUE.EquipFTUE.SetValue(false);
    EXPECT_EQ(icon->sprite, "padlock") << "until the next menu load";
    GameC::onMenuLoad.Invoke();
    EXPECT_TRUE(shop->shopTab->interactable());
    EXPECT_EQ(icon->sprite, "shop");
}

}  // namespace
}  // namespace lw
