/*
 * Checks the rules for attack and defence powers and their conversion to stored records and back.
 * Live powers can be compared, fused to a higher rareness or raised by a level, and fusing and
 * levelling change separate counters. A live power names its picture while a stored one keeps a
 * number, and the table in the attack generator translates between them in both directions. That
 * generator is found through the current asset database, which the fixture sets and clears; the
 * last test depends on none being set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetDatabase.h"
#include "powers/AttackGenerator.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/StoredPowerConversion.h"
#include "save/StoredAttackSettings.h"
#include "save/StoredDefenceSettings.h"

namespace lw {
namespace {

// Cooldown and icon are not set here; a test that needs them fills them in afterwards.
std::shared_ptr<AttackSettings> Attack(Element e, bool area, int rareness, int level = 1, int damage = 10) {
    auto a = std::make_shared<AttackSettings>();
    a->element = e;
    a->area = area;
    a->rareness = rareness;
    a->level = level;
    a->damage = damage;
    return a;
}

std::shared_ptr<DefenceSettings> Defence(Element e, int rareness, int level = 1, float percent = 1) {
    auto d = std::make_shared<DefenceSettings>();
    d->element = e;
    d->rareness = rareness;
    d->level = level;
    d->defencePercent = percent;
    return d;
}

TEST(PowerCompareTest, KindElementAndRarenessDecideLevelsAndNumbersDoNot) {
    // Compare is called on a, which must not be null; b may be null and then counts as a different
    // power.
    struct Case {
        const char* what;
        std::shared_ptr<PowerSettings> a, b;
        CompareResult expected;
    };
    // Kind and element are decided before rareness: a pair that differs in both element and
    // rareness gives Power, not Rareness.
    const std::vector<Case> cases = {
        {"same target attack", Attack(Element::Fire, false, 1), Attack(Element::Fire, false, 1),
         CompareResult::Good},
        {"levels and damage differ", Attack(Element::Water, true, 2, 1, 10),
         Attack(Element::Water, true, 2, 9, 55), CompareResult::Good},
        {"target vs area", Attack(Element::Fire, false, 1), Attack(Element::Fire, true, 1),
         CompareResult::Power},
        {"area vs target", Attack(Element::Earth, true, 0), Attack(Element::Earth, false, 0),
         CompareResult::Power},
        {"other element", Attack(Element::Fire, false, 1), Attack(Element::Earth, false, 1),
         CompareResult::Power},
        {"other element and rareness", Attack(Element::Fire, false, 1), Attack(Element::Water, false, 2),
         CompareResult::Power},
        {"attack rareness", Attack(Element::Fire, true, 1), Attack(Element::Fire, true, 3),
         CompareResult::Rareness},
        {"attack vs defence", Attack(Element::Fire, false, 1), Defence(Element::Fire, 1),
         CompareResult::Power},
        {"defence vs attack", Defence(Element::Fire, 1), Attack(Element::Fire, false, 1),
         CompareResult::Power},
        {"attack vs none", Attack(Element::Fire, false, 1), nullptr, CompareResult::Power},
        {"defence vs none", Defence(Element::Fire, 1), nullptr, CompareResult::Power},
        {"fire defences r1, levels 1 and 7", Defence(Element::Fire, 1, 1, 2), Defence(Element::Fire, 1, 7, 8),
         CompareResult::Good},
        {"defence element", Defence(Element::Fire, 1), Defence(Element::Water, 1), CompareResult::Power},
        {"defence rareness", Defence(Element::Earth, 0), Defence(Element::Earth, 2), CompareResult::Rareness},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a->Compare(c.b.get()), c.expected);
    }
}

TEST(PowerUpTest, ThreeFuseStepsMultiplyTheNumberByTwoThreeFour) {
    auto atk = Attack(Element::Fire, false, 0, 1, 7);
    // These are multiples of the first number: 7 x 2, 7 x 3 and 7 x 4. Multiplying each result by
    // the next factor would give 42 at the second step.
    const int expected[] = {14, 21, 28};
    for (int step = 0; step < 3; ++step) {
        atk->PowerUp();
        EXPECT_EQ(atk->rareness, step + 1);
        EXPECT_EQ(atk->damage, expected[step]) << "after step " << step + 1;
    }
    EXPECT_EQ(atk->level, 1) << "fusing is not upgrading";

    // Starts at level 3 so that a fuse step which reset or raised the level would show.
    auto def = Defence(Element::Water, 0, 3, 2.5f);
    const float percents[] = {5.0f, 7.5f, 10.0f};
    for (int step = 0; step < 3; ++step) {
        def->PowerUp();
        EXPECT_EQ(def->rareness, step + 1);
        EXPECT_FLOAT_EQ(def->defencePercent, percents[step]);
    }
    EXPECT_EQ(def->level, 3);
}

TEST(LevelUpTest, OneLevelAddsAWholeTenthAndAtLeastOne) {
    struct Case {
        int damage, expected;
    };
    // The tenth is cut to a whole number: 35 gains 3 and 19 gains 1. Below 10 it would be 0, so
    // the minimum of 1 applies, even to a damage of 0.
    for (Case c : {Case{0, 1}, Case{5, 6}, Case{19, 20}, Case{20, 22}, Case{35, 38}, Case{100, 110}}) {
        auto atk = Attack(Element::Earth, true, 2, 4, c.damage);
        atk->LevelUp();
        EXPECT_EQ(atk->damage, c.expected) << "damage " << c.damage;
        EXPECT_EQ(atk->level, 5);
        EXPECT_EQ(atk->rareness, 2);
    }
    struct DefCase {
        float percent, expected;
    };
    // Just the gain is whole; the percent keeps its fraction, so 2.5 becomes 3.5. For 25 the tenth
    // is 2.5, cut to 2, which gives 27.
    for (DefCase c :
         {DefCase{1.0f, 2.0f}, DefCase{2.5f, 3.5f}, DefCase{9.9f, 10.9f}, DefCase{25.0f, 27.0f}}) {
        auto def = Defence(Element::Fire, 0, 1, c.percent);
        def->LevelUp();
        EXPECT_FLOAT_EQ(def->defencePercent, c.expected) << "percent " << c.percent;
        EXPECT_EQ(def->level, 2);
    }
}

TEST(PowerKindTest, KindNumbersCoverZeroToEightOncePerKindAndElement) {
    // The loops fix the order of the expected list: single-target attacks give 3 to 5, area
    // attacks 6 to 8 and defences 0 to 2, each as fire, earth, water.
    std::vector<int> seen;
    for (bool area : {false, true})
        for (Element e : {Element::Fire, Element::Earth, Element::Water})
            seen.push_back(Attack(e, area, 0)->KindNumber());
    for (Element e : {Element::Fire, Element::Earth, Element::Water})
        seen.push_back(Defence(e, 0)->KindNumber());
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 6, 7, 8, 0, 1, 2}));
}

// The stored form keeps a sprite id; the table that turns it into a picture is the generator's.
class StoredPowerTest : public ::testing::Test {
protected:
    StoredPowerTest() {
        auto gen = std::make_unique<AttackGenerator>();
        // Id 3 has two rows on purpose, for the test of which one wins. Other ids, such as 5, have
        // none.
        gen->itemIcons = {{0, "fire-shield"}, {3, "fireball"}, {8, "big-wave"}, {3, "duplicate-row"}};
        db.Add(std::move(gen));
        AssetDatabase::SetCurrent(&db);
    }
    // The database is a member of the fixture, so the global pointer to it must be cleared before
    // it is destroyed.
    ~StoredPowerTest() override { AssetDatabase::SetCurrent(nullptr); }
    AssetDatabase db;
};

TEST_F(StoredPowerTest, ANewStoredRecordIsLevelOneRarenessZero) {
    StoredAttackSettings atk;
    StoredDefenceSettings def;
    EXPECT_EQ(atk.level.Value(), 1);
    EXPECT_EQ(atk.rareness.Value(), 0);
    EXPECT_EQ(def.level.Value(), 1);
    EXPECT_EQ(def.rareness.Value(), 0);
}

TEST_F(StoredPowerTest, AnAttackSurvivesTheRoundTripAsANewRecord) {
    auto live = Attack(Element::Water, true, 2, 6, 44);
    live->cooldown = 4;
    live->icon = "big-wave";
    // The constructor looks the picture name up in the table, so the fixture's database must be
    // current at this point.
    StoredAttackSettings stored(*live);
    EXPECT_EQ(stored.icon.Value(), 8);
    EXPECT_EQ(stored.element.Value(), static_cast<int>(Element::Water));
    auto back = stored.ConvertToScriptable();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back.get(), live.get());
    EXPECT_EQ(back->icon, "big-wave");
    EXPECT_TRUE(back->area);
    EXPECT_EQ(back->damage, 44);
    EXPECT_EQ(back->cooldown, 4);
    EXPECT_EQ(back->rareness, 2);
    EXPECT_EQ(back->level, 6);
    EXPECT_EQ(back->element, Element::Water);
    // Compare ignores level and damage, which is why the fields are also checked one by one above.
    EXPECT_EQ(back->Compare(live.get()), CompareResult::Good);
}

TEST_F(StoredPowerTest, ADefenceSurvivesTheRoundTrip) {
    auto live = Defence(Element::Fire, 3, 2, 12.5f);
    live->icon = "fire-shield";
    StoredDefenceSettings stored(*live);
    // 0 is an ordinary id with a picture; a missing picture is marked by -1.
    EXPECT_EQ(stored.icon.Value(), 0);
    auto back = ConvertToScriptable(stored);
    EXPECT_EQ(back->icon, "fire-shield");
    EXPECT_FLOAT_EQ(back->defencePercent, 12.5f);
    EXPECT_EQ(back->element, Element::Fire);
    EXPECT_EQ(back->rareness, 3);
    EXPECT_EQ(back->level, 2);
}

TEST_F(StoredPowerTest, AnUnknownIdLoadsWithoutAPictureAndStoresBackAsMinusOne) {
    StoredAttackSettings stored;
    stored.icon.SetValue(42);
    auto live = ConvertToScriptable(stored);
    EXPECT_EQ(live->icon, "");
    // The live power holds just the picture name, so the unknown 42 is lost on loading and the
    // next store writes -1 in its place.
    EXPECT_EQ(StoredAttackSettings(*live).icon.Value(), -1);

    StoredDefenceSettings def;
    def.icon.SetValue(5);  // a row for 5 is missing from this table
    auto liveDef = ConvertToScriptable(def);
    EXPECT_EQ(liveDef->icon, "");
    EXPECT_EQ(StoredDefenceSettings(*liveDef).icon.Value(), -1);
}

TEST_F(StoredPowerTest, TheFirstMatchingRowWinsBothWays) {
    const AttackGenerator* gen = AttackGenerator::inst();
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->GetSpriteById(3), "fireball");
    // Both rows translate to id 3, but id 3 translates back to the first row. A power stored with
    // the second picture would therefore load as "fireball".
    EXPECT_EQ(gen->GetIdBySprite("duplicate-row"), 3);
    EXPECT_EQ(gen->GetIdBySprite("ice-spear"), -1);
    EXPECT_EQ(gen->GetSpriteById(-1), "");
}

TEST(StoredPowerWithoutTableTest, NoGeneratorMeansNoPictureAndIdMinusOne) {
    // Uses no fixture, so no database is current. It would fail if an earlier test in the same run
    // left one set.
    ASSERT_EQ(AttackGenerator::inst(), nullptr);
    StoredAttackSettings stored;
    stored.icon.SetValue(3);
    auto live = ConvertToScriptable(stored);
    EXPECT_EQ(live->icon, "");
    // A name the fixture's table knows still stores as -1 here, since there is no table to look it
    // up in.
    live->icon = "fireball";
    EXPECT_EQ(StoredAttackSettings(*live).icon.Value(), -1);
}

}  // namespace
}  // namespace lw
