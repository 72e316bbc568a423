/*
 * Checks the items a loot generator makes, both fresh ones with fixed values and ones varied
 * around worn stats. A helper builds a generator whose chance table yields one chosen rareness in
 * the first loop, which leaves the seed to decide the rest. Given a type alone, the generator
 * returns base values; given stats too, it spreads the values by a quarter of the worn ones; given
 * just a stats pointer, it draws the type first and treats null as a request for a fresh item. The
 * random source is shared by all calls, so tests that compare draws seed it right before each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "combat/Stats.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "map/PlayerLoopController.h"
#include "powers/LootGenerator.h"
#include "util/Random.h"

namespace lw {
namespace {

constexpr InventoryItemType kTypes[] = {InventoryItemType::Head, InventoryItemType::Body,
                                        InventoryItemType::Legs, InventoryItemType::Weapon,
                                        InventoryItemType::Feet};

// Construction defaults, a picture row per type ("Head-0" ... ) and a chance table whose loop 0 always
// gives `rareness`.
LootGenerator Loot(int rareness) {
    LootGenerator loot;
    for (InventoryItemType t : kTypes) {
        ItemSprite row;
        row.itemType = t;
        // One picture for each rareness from 0 to 3. The name joins the type's number and the
        // rareness, so a test can read from an icon which row and entry were picked.
        for (int r = 0; r < 4; ++r)
            row.icon.push_back(std::to_string(static_cast<int>(t)) + "-" + std::to_string(r));
        loot.itemIcons.push_back(row);
    }
    loot.chanceTable.ReadOnlyMatrix = {{0}, {0}, {0}, {0}};
    // The rareness is used as a row index without a check, so it must lie between 0 and 3.
    loot.chanceTable.ReadOnlyMatrix[static_cast<size_t>(rareness)][0] = 100;
    // Must follow the changes to the matrix, so that the list matches the new chances.
    loot.chanceTable.RecalculateList();
    return loot;
}

TEST(LootGeneratorTest, FreshItemsFollowTheBaseValuesBySlotAndRareness) {
    struct Case {
        InventoryItemType type;
        int rareness;
        int damage, hp;
        float armor;
        int regen;
    };
    // Weapon damage grows by 10 per rareness. Armour hp and all armor values fit factors of 1, 1.5
    // and 2 for rareness 1 to 3, with fractions cut off: 5 x 1.5 = 7.5 gives 7. Rareness 0 has no
    // armor, and regeneration appears on armour of rareness 3.
    const Case cases[] = {
        {InventoryItemType::Weapon, 0, 10, 0, 0, 0}, {InventoryItemType::Weapon, 1, 20, 0, 5, 0},
        {InventoryItemType::Weapon, 2, 30, 0, 7, 0}, {InventoryItemType::Weapon, 3, 40, 0, 10, 0},
        {InventoryItemType::Head, 0, 0, 10, 0, 0},   {InventoryItemType::Body, 1, 0, 10, 5, 0},
        {InventoryItemType::Legs, 2, 0, 15, 7, 0},   {InventoryItemType::Head, 3, 0, 20, 10, 5},
        {InventoryItemType::Feet, 3, 0, 20, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " rareness " << c.rareness);
        // No seed is needed: the table leaves one possible rareness, and fresh values have no
        // spread.
        const LootGenerator loot = Loot(c.rareness);
        auto item = loot.GenerateItem(c.type);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemType, c.type);
        EXPECT_EQ(item->rareness, c.rareness);
        EXPECT_EQ(item->icon, std::to_string(static_cast<int>(c.type)) + "-" + std::to_string(c.rareness));
        const Stats& s = item->stats;
        EXPECT_EQ(s.baseAttackDamage, c.damage);
        EXPECT_EQ(s.maxHp, c.hp);
        EXPECT_FLOAT_EQ(s.armor, c.armor);
        EXPECT_FLOAT_EQ(s.dodge, 0) << "0.1 x m truncates to 0";
        EXPECT_EQ(s.regenHp, c.regen);
        EXPECT_FLOAT_EQ(s.multiTurnDuration, 0) << "wearing it must not change the turn length";
        EXPECT_FLOAT_EQ(s.baseTurnDuration, 1);
        EXPECT_TRUE(s.elementMultis.empty());
        EXPECT_EQ(s.attacks, nullptr);
    }
}

// With a whole base dodge the dodge step shows: armour from rareness 2 on, never weapons.
TEST(LootGeneratorTest, OnlyArmourFromRarenessTwoGetsDodge) {
    struct Case {
        InventoryItemType type;
        int rareness;
        float dodge;
    };
    for (Case c : {Case{InventoryItemType::Body, 1, 0}, Case{InventoryItemType::Body, 2, 1},
                   Case{InventoryItemType::Head, 3, 2}, Case{InventoryItemType::Weapon, 3, 0}}) {
        LootGenerator loot = Loot(c.rareness);
        // The default 0.1 would be cut to 0 and hide the step. From 1, rareness 2 gives 1.5, cut
        // to 1, and rareness 3 gives 2.
        loot.baseDodge = 1;
        EXPECT_FLOAT_EQ(loot.GenerateItem(c.type)->stats.dodge, c.dodge)
            << "type " << static_cast<int>(c.type) << " rareness " << c.rareness;
    }
}

TEST(LootGeneratorTest, AVariedItemSpreadsAroundTheWornValueAndNeverFallsBelowOne) {
    // The generator's base is the centre and the worn value sets only the width: base 50 with 40
    // worn gives 40 to 60. With 3 worn, 3 / 4 is 0 in whole numbers, so the item keeps its base of
    // 10.
    struct Case {
        int baseHp, wornHp, lowest, highest;
    };
    // 40 / 4 = 10 either way; the base 10 minus 10 would be 0, which is raised to 1.
    for (Case c : {Case{10, 40, 1, 20}, Case{50, 40, 40, 60}, Case{10, 3, 10, 10}}) {
        SCOPED_TRACE(testing::Message() << "base " << c.baseHp << " worn " << c.wornHp);
        LootGenerator loot = Loot(0);
        loot.baseHp = c.baseHp;
        Stats worn;
        worn.maxHp = c.wornHp;
        std::set<int> seen;
        // Enough seeds to meet both ends of the range, which the checks after the loop require.
        for (uint32_t seed = 0; seed < 600; ++seed) {
            Random::InitState(seed);
            const int hp = loot.GenerateItem(worn, InventoryItemType::Body)->stats.maxHp;
            ASSERT_GE(hp, c.lowest);
            ASSERT_LE(hp, c.highest);
            seen.insert(hp);
        }
        // The set is sorted, so its first and last entries are the smallest and largest hp seen.
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        // Base 10 would show just 20 different values, since the offsets -10 and -9 both end at 1.
        if (c.baseHp == 50) {
            EXPECT_EQ(seen.size(), 21u) << "every whole number from -10 to 10";
        }
    }
}

TEST(LootGeneratorTest, DodgeOfAVariedArmourPieceIsAtLeastFivePercent) {
    for (int rareness : {2, 3}) {
        const LootGenerator loot = Loot(rareness);
        // No worn dodge means no spread, so the base of 0 is raised to the floor of 0.05 for each
        // seed.
        Stats noDodge;
        noDodge.maxHp = 20;
        Stats someDodge;
        someDodge.dodge = 0.4f;  // a spread of 0.1 either way around the base 0
        float highest = 0;
        for (uint32_t seed = 0; seed < 300; ++seed) {
            Random::InitState(seed);
            EXPECT_FLOAT_EQ(loot.GenerateItem(noDodge, InventoryItemType::Legs)->stats.dodge, 0.05f);
            const float d = loot.GenerateItem(someDodge, InventoryItemType::Legs)->stats.dodge;
            ASSERT_GE(d, 0.05f);
            // The small allowance covers float rounding at the upper end, 0 + 0.1.
            ASSERT_LE(d, 0.1f + 1e-6f);
            highest = std::max(highest, d);
        }
        // Shows that the spread really reaches upwards; a generator that returned the floor each
        // time would pass the two bounds above.
        EXPECT_GT(highest, 0.09f) << "rareness " << rareness;
    }
}

// The draws of a varied item, in order and only as far as its steps go; the next number of the
// random source shows that nothing more was drawn.
TEST(LootGeneratorTest, AVariedItemDrawsInOrderAndOnlyAsFarAsItsStepsGo) {
    // Each k is a quarter in whole numbers, such as 21 / 4 = 5 and 9 / 4 = 2; dodge is divided as
    // a float.
    Stats worn;
    worn.baseAttackDamage = 21;  // k 5
    worn.maxHp = 40;             // k 10
    worn.armor = 9;              // k 2
    worn.dodge = 0.2f;           // d 0.05
    worn.regenHp = 12;           // k 3
    struct Case {
        InventoryItemType type;
        int rareness;
    };
    for (Case c : {Case{InventoryItemType::Head, 3}, Case{InventoryItemType::Head, 2},
                   Case{InventoryItemType::Feet, 1}, Case{InventoryItemType::Body, 0},
                   Case{InventoryItemType::Weapon, 3}, Case{InventoryItemType::Weapon, 0}}) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " rareness " << c.rareness);
        const LootGenerator loot = Loot(c.rareness);
        const auto fresh = loot.GenerateItem(c.type)->stats;
        const bool weapon = c.type == InventoryItemType::Weapon;
        for (uint32_t seed = 10; seed < 40; ++seed) {
            Random::InitState(seed);
            // The result is thrown away, but the draw must happen: the generator spends one number
            // on the rareness even when the table leaves no choice.
            Random::Range(1, 101);  // the rareness
            // Replays the generator's steps from the fresh values, in the same order. Whole-number
            // ranges leave out their upper end, so (-5, 6) means -5 to 5.
            Stats expected = fresh;
            if (weapon)
                expected.baseAttackDamage = std::max(1, fresh.baseAttackDamage + Random::Range(-5, 6));
            else
                expected.maxHp = std::max(1, fresh.maxHp + Random::Range(-10, 11));
            // Weapons take this step too, and it is their last. A weapon of rareness 0 therefore
            // draws twice in all, a head item of rareness 3 five times.
            if (c.rareness > 0)
                expected.armor = std::max(1.0f, fresh.armor + static_cast<float>(Random::Range(-2, 3)));
            // The fresh dodge is 0 and the spread is 0.05, so the result is the floor of 0.05
            // whatever is drawn. That the draw took place shows only in the numbers that follow
            // it.
            if (!weapon && c.rareness > 1)
                expected.dodge = std::max(0.05f, fresh.dodge + Random::Range(-0.05f, 0.05f));
            if (!weapon && c.rareness > 2)
                expected.regenHp = std::max(1, fresh.regenHp + Random::Range(-3, 4));
            // The number after the last expected draw. A generator that drew one more or one fewer
            // would be out of step here even if all stats matched.
            const uint32_t next = Random::NextUInt();

            Random::InitState(seed);
            const Stats got = loot.GenerateItem(worn, c.type)->stats;
            ASSERT_EQ(got.baseAttackDamage, expected.baseAttackDamage);
            ASSERT_EQ(got.maxHp, expected.maxHp);
            ASSERT_FLOAT_EQ(got.armor, expected.armor);
            ASSERT_FLOAT_EQ(got.dodge, expected.dodge);
            ASSERT_EQ(got.regenHp, expected.regenHp);
            ASSERT_EQ(Random::NextUInt(), next) << "seed " << seed;
        }
    }
}

TEST(LootGeneratorTest, TheItemTypeIsDrawnFirstAndEveryTypeComesUp) {
    const LootGenerator loot = Loot(1);
    Stats worn;
    worn.maxHp = 400;
    std::set<InventoryItemType> seen;
    bool varied = false;
    for (uint32_t seed = 0; seed < 100; ++seed) {
        Random::InitState(seed);
        // Predicts the type from the first draw after the seed; the same seed must then give this
        // type with and without worn stats.
        const InventoryItemType expected = kInventoryItemTypeNames[Random::Range(0, 5)].value;
        Random::InitState(seed);
        auto fresh = loot.GenerateItem(nullptr);
        ASSERT_EQ(fresh->itemType, expected);
        seen.insert(fresh->itemType);
        Random::InitState(seed);
        auto based = loot.GenerateItem(&worn);
        ASSERT_EQ(based->itemType, expected);
        // Weapons are left out because they carry no hp to vary. For the other types 400 / 4 = 100
        // gives a wide spread, and one differing seed is enough.
        if (expected != InventoryItemType::Weapon && based->stats.maxHp != fresh->stats.maxHp) varied = true;
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(varied) << "given stats, the item varies around them";
}

TEST(LootGeneratorTest, TheRarenessComesFromTheHeroLoopsCurrentLoop) {
    Engine engine;
    LootGenerator loot = Loot(0);
    // Read by column: loop 0 gives rareness 0, loop 1 gives 3 and loop 2 gives 2. The order is not
    // rising, so a generator that used the loop count as the rareness would fail.
    loot.chanceTable.ReadOnlyMatrix = {{100, 0, 0}, {0, 0, 0}, {0, 0, 100}, {0, 100, 0}};
    loot.chanceTable.RecalculateList();
    EXPECT_EQ(loot.GenerateItem(InventoryItemType::Head)->rareness, 0) << "no hero loop: the first loop";
    PlayerLoopController* loop = nullptr;
    {
        // The inner scope ends the batch before any item is generated with the loop present.
        ActivationBatch batch;
        loop = GameObject::Create("PlayerLoop")->AddComponent<PlayerLoopController>();
        loop->SetEnabled(false);
    }
    // Loop 9 lies past the three columns and uses the last one, hence rareness 2.
    for (auto [count, rareness] : {std::pair{0, 0}, std::pair{1, 3}, std::pair{2, 2}, std::pair{9, 2}}) {
        // The count is changed between calls on the same generator, so it has to be read anew for
        // each item.
        loop->loopCount = count;
        EXPECT_EQ(loot.GenerateItem(InventoryItemType::Head)->rareness, rareness) << "loop " << count;
    }
}

}  // namespace
}  // namespace lw
