/*
 * Checks which picture a level chest shows, how much it holds, which powers come with it and that
 * it pays a single time. The first tests call pure functions with fixed numbers. The fixture then
 * grants rewards straight into the save data and compares both the returned rewards and the stored
 * balances, with tutorial flags and the top score steering which powers appear. The last test goes
 * through the chest screen, from setup and opening to destruction.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "meta/ChestRewardController.h"
#include "meta/ChestUI.h"
#include "meta/LevelChestSettings.h"
#include "meta/MetaTestSupport.h"
#include "powers/AttackGenerator.h"
#include "util/Random.h"

namespace lw {
namespace {

TEST(LevelChestLook, ChestIndexFollowsTheLoopsReached) {
    // For example, loop 3 gives 3 / 8 * 4 = 1.5 and goes to 2, while loop 5 gives 2.5 and also
    // goes to 2. Loops outside the range are held at the first or last picture.
    struct Case {
        int loop, expected;
    };
    // Nine loops, five pictures: t = loop / 8 of the row of four steps; halves go to the even neighbour.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{5, 2}, Case{6, 3}, Case{7, 4},
                   Case{8, 4}, Case{12, 4}, Case{-3, 0}})
        EXPECT_EQ(ChestUI::ChestIndex(c.loop, 9, 5), c.expected) << "loop " << c.loop;
    // With one picture there are no steps to divide, and the index is 0.
    EXPECT_EQ(ChestUI::ChestIndex(4, 9, 1), 0);
}

TEST(LevelChestAmounts, CurrencyGrowsWithTheLoopAndTheCurve) {
    // The amount runs from 10 to 100 over ten loops: loop 5 gives 10 + 90 * 0.5 = 55, and loop 12
    // is held at 100. The multiplier comes after that: 55 * 1.5 = 82.5 is paid as 82.
    struct Case {
        int loop;
        float multi;
        int expected;
    };
    for (Case c : {Case{5, 1, 55}, Case{0, 1, 10}, Case{12, 1, 100}, Case{5, 1.5f, 82}, Case{5, 0, 0}})
        EXPECT_EQ(ChestRewardController::CurrencyAmount(c.loop, 10, {10, 100}, c.multi), c.expected)
            << "loop " << c.loop << " x" << c.multi;
    AnimationCurve curve;
    curve.keys = {{0, 0.5f}, {1, 1.5f}};
    // The curve reads (loop - 1) / (total - 1): loop 1 is its start, loop 10 its end.
    EXPECT_FLOAT_EQ(ChestRewardController::Multiplier(1, 10, curve), 0.5f);
    // Loop 0 would read the curve before its start, so it gets the value of the first key.
    EXPECT_FLOAT_EQ(ChestRewardController::Multiplier(0, 10, curve), 0.5f);
    EXPECT_FLOAT_EQ(ChestRewardController::Multiplier(10, 10, curve), 1.5f);
    // (4 - 1) / (7 - 1) = 0.5, halfway between 0.5 and 1.5.
    EXPECT_FLOAT_EQ(ChestRewardController::Multiplier(4, 7, curve), 1.0f);
    // A curve without keys leaves the amount unchanged instead of making it 0.
    EXPECT_FLOAT_EQ(ChestRewardController::Multiplier(4, 7, AnimationCurve{}), 1.0f);
}

class ChestRewardTest : public ::testing::Test, public test::MetaFixture {
protected:
    ChestRewardTest() {
        // A fixed seed makes the random choice of powers repeat from run to run.
        Random::InitState(7);
        settings.coinMinMax = {10, 100};
        settings.crystalMinMax = {0, 10};
        settings.energyMinMax = {0, 0};
        settings.addPowerAfter = {1, 4, 7};
        // Equal weights in all four rows and eleven columns, so no row is favoured at any column.
        // The list is recalculated after the matrix has been filled.
        settings.powerChanceTable.ReadOnlyMatrix = std::vector<std::vector<int>>(4, std::vector<int>(11, 25));
        settings.powerChanceTable.RecalculateList();
        settings.chests.resize(5);
        generator.baseCooldown = {4, 3};
        data().Locations.locations.emplace_back(true);
        data().Locations.locations.emplace_back(false);
        SetTutorial(false, false, false, false);
    }
    // Sets all four flags at once, so nothing is left over from an earlier case.
    void SetTutorial(bool core, bool equip, bool element, bool fuse) {
        FTUEData& f = data().FTUE;
        f.CoreFTUE.SetValue(core);
        f.EquipFTUE.SetValue(equip);
        f.ElementFTUE.SetValue(element);
        f.FuseFTUE.SetValue(fuse);
    }
    ChestRewardController::Rewards Grant(int loop) {
        // The total is fixed at 10 loops, so a loop number divided by 10 is its share of the
        // range.
        return ChestRewardController::Grant(loop, 10, settings, generator, data());
    }
    static int Defences(const ChestRewardController::Rewards& r) {
        int n = 0;
        // The bool adds 1 for a defence and 0 for an attack.
        for (const RewardPower& p : r.powers) n += std::holds_alternative<StoredDefenceSettings>(p);
        return n;
    }

    LevelChestSettings settings;
    AttackGenerator generator;
};

TEST_F(ChestRewardTest, OnePowerPerReachedThresholdAndEverythingLandsInTheSave) {
    data().Locations.locations[0].TopScore.SetValue(6);
    data().Game.Coins.SetValue(250);
    data().Game.Energy.SetValue(150);
    settings.energyMinMax = {4, 4};
    auto r = Grant(5);
    // Loop 5 has reached the thresholds 1 and 4 but not 7.
    EXPECT_EQ(r.powers.size(), 2u);
    EXPECT_EQ(r.coins, 55);
    EXPECT_EQ(r.crystals, 5);
    // 250 already owned plus 10 + 90 * 0.5 = 55.
    EXPECT_EQ(data().Game.Coins.Value(), 305);
    EXPECT_EQ(data().Game.Crystals.Value(), 5);
    EXPECT_EQ(data().Game.Energy.Value(), 154) << "energy goes past any cap";
    EXPECT_EQ(data().Unequiped.attacks.size() + data().Unequiped.defences.size(), 2u);
    // Loop 0 is below the first threshold, and the crystal range starts at 0, so neither is
    // granted.
    auto none = Grant(0);
    EXPECT_TRUE(none.powers.empty());
    EXPECT_EQ(none.crystals, 0);
    EXPECT_EQ(data().Game.Crystals.Value(), 5) << "an amount of 0 grants nothing";
}

TEST_F(ChestRewardTest, TheTutorialDecidesWhichPowersComeAndAddsCoins) {
    struct Case {
        const char* what;
        bool core, equip, element, fuse;
        int powers, defences;
    };
    // Equip is looked at before element, and element before fuse: the first row has every flag set
    // and still gives the defences of the equip tutorial. All rows have the core flag set.
    for (Case c : {Case{"equip tutorial", true, true, true, true, 2, 2},
                   Case{"element tutorial", true, false, true, true, 2, 0},
                   Case{"fuse tutorial (second threshold's count)", true, false, false, true, 2, 2},
                   Case{"no inventory tutorial left", true, false, false, false, 0, 0}}) {
        data().Unequiped.attacks.clear();
        data().Unequiped.defences.clear();
        // An Earth defence is worn so that a copy of it can be told from the Water powers of the
        // other tutorials.
        data().Equiped.defence = generator.GenerateDefence(1, Element::Earth);
        SetTutorial(c.core, c.equip, c.element, c.fuse);
        // Loop 9 has passed all three thresholds, yet the fuse case expects two powers.
        auto r = Grant(c.fuse && !c.element ? 9 : 5);
        EXPECT_EQ(static_cast<int>(r.powers.size()), c.powers) << c.what;
        EXPECT_EQ(Defences(r), c.defences) << c.what;
        // Loop 9 gives 10 + 90 * 0.9 = 91 and loop 5 gives 55; the tutorial's 100 coins come on
        // top.
        EXPECT_EQ(r.coins, (c.fuse && !c.element ? 91 : 55) + 100) << c.what;
        for (const RewardPower& p : r.powers) {
            if (const auto* a = std::get_if<StoredAttackSettings>(&p)) {
                EXPECT_EQ(a->element.Value(), static_cast<int>(Element::Water)) << c.what;
                EXPECT_FALSE(a->area.Value()) << c.what;
            } else if (c.element) {
                EXPECT_EQ(std::get<StoredDefenceSettings>(p).element.Value(),
                          static_cast<int>(Element::Water));
            } else {
                EXPECT_EQ(std::get<StoredDefenceSettings>(p).element.Value(),
                          static_cast<int>(Element::Earth))
                    << "the fuse tutorial copies the worn defence";
            }
        }
    }
}

TEST_F(ChestRewardTest, APlayerWithoutARecordGetsOnlyWaterAreaAttacks) {
    // Thirty thresholds of 0 are all reached, which gives a sample large enough to show whether
    // defences can turn up.
    settings.addPowerAfter = std::vector<int>(30, 0);
    auto r = Grant(3);
    ASSERT_EQ(r.powers.size(), 30u);
    for (const RewardPower& p : r.powers) {
        const auto* a = std::get_if<StoredAttackSettings>(&p);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->element.Value(), static_cast<int>(Element::Water));
        EXPECT_TRUE(a->area.Value());
    }
    // With a record set, the same thirty draws may now include defences.
    data().Locations.locations[0].TopScore.SetValue(4);
    EXPECT_GT(Defences(Grant(3)), 0) << "with a record about a third are defences";
}

TEST_F(ChestRewardTest, AChestOpensOnceAndAnUnopenedOnePaysWhenItsScreenGoes) {
    GameObject* go = GameObject::Create("Chest");
    auto* chest = go->AddComponent<ChestUI>();
    auto* reward = go->AddComponent<ChestRewardController>();
    reward->settings = &settings;
    reward->generator = &generator;
    chest->settings = &settings;
    chest->reward = reward;
    Button* cont = GameObject::CreateUI("Continue")->AddComponent<Button>();
    chest->continueButtons = {cont};
    int opened = 0;
    chest->onChestOpen.Add([&](int loop) {
        // Counts the openings, while the reward is generated by this listener rather than by the
        // chest itself.
        ++opened;
        reward->GenerateReward(loop);
    });
    engine.RunFrames(1);
    chest->Setup(5);
    EXPECT_FALSE(cont->IsInteractable()) << "the end screen waits for the chest";
    chest->ShowChest();
    chest->OpenChest();
    // The second call must raise no event and pay nothing.
    chest->OpenChest();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(data().Game.Coins.Value(), 55);
    // Setting up the same chest again must not close it, or it could be opened and paid a second
    // time.
    chest->Setup(5);  // a repeated level end
    EXPECT_TRUE(chest->opened());
    engine.RunSeconds(2);
    EXPECT_TRUE(cont->IsInteractable());
    DestroyImmediate(go);
    EXPECT_EQ(data().Game.Coins.Value(), 55) << "an opened chest pays once";

    GameObject* other = GameObject::Create("Chest2");
    auto* unopened = other->AddComponent<ChestRewardController>();
    unopened->settings = &settings;
    unopened->generator = &generator;
    // Prepared but not opened: destroying the object pays the 55 coins of loop 5, which brings the
    // balance from 55 to 110.
    unopened->Prepare(5);
    DestroyImmediate(other);
    EXPECT_EQ(data().Game.Coins.Value(), 110);
}

}  // namespace
}  // namespace lw
