/*
 * Checks the element cycle, the arithmetic of Stats and the two ways a fighter's numbers come in:
 * designer assets and the player's save. Hero() gives the base record; the Stats tests bring it
 * into a live record with Init and then put bonuses on it or take them off. Init shares the attack
 * list but copies the multipliers, so a test that adds an attack through the live record also
 * changes its source. The LoadStored tests need a running engine with a save system in it, which
 * their fixture sets up before any equipment is stored.
 */
#include <gtest/gtest.h>

#include <memory>

#include "combat/CombatTestSupport.h"
#include "combat/ElementUtil.h"
#include "combat/Stats.h"
#include "combat/StatsController.h"
#include "combat/StatsSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

using test::MakeAttack;
using test::MakeDefence;

// Walks all 16 ordered pairs, so a pair of equal elements, a pair with None and each reversed pair
// must come out false as well as the three winning pairs true.
TEST(ElementUtilTest, StrengthCycleOverEveryPair) {
    const Element all[] = {Element::None, Element::Fire, Element::Earth, Element::Water};
    // The defending element comes first: Fire beats Water, Water beats Earth, Earth beats Fire.
    auto expected = [](Element def, Element atk) {
        // The first argument is the defender: IsStronger(Fire, Water) is true and
        // IsStronger(Water, Fire) is false, so swapping the arguments turns the result round.
        return (def == Element::Fire && atk == Element::Water) ||
               (def == Element::Earth && atk == Element::Fire) ||
               (def == Element::Water && atk == Element::Earth);
    };
    for (Element def : all)
        for (Element atk : all)
            EXPECT_EQ(ElementUtil::IsStronger(def, atk), expected(def, atk))
                << "def " << static_cast<int>(def) << " atk " << static_cast<int>(atk);
}

// GetStronger returns the element that its argument beats, so Fire gives Water. None and a value
// outside the enum, here 7, both give None.
TEST(ElementUtilTest, GetStrongerNamesTheElementItBeats) {
    struct Case {
        Element in, out;
    } cases[] = {{Element::Fire, Element::Water},
                 {Element::Earth, Element::Fire},
                 {Element::Water, Element::Earth},
                 {Element::None, Element::None},
                 {static_cast<Element>(7), Element::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(ElementUtil::GetStronger(c.in), c.out) << static_cast<int>(c.in);
        if (c.out != Element::None) {
            // Ties the two functions together: whatever GetStronger returns must lose to its input
            // under IsStronger. None is left out because it beats nothing.
            EXPECT_TRUE(ElementUtil::IsStronger(c.in, ElementUtil::GetStronger(c.in)));
        }
    }
}

// The base record for the Stats tests. It has multipliers for Fire and Water but none for Earth,
// which the bonus test relies on to show what happens to an element without an entry. Each call
// makes a new attack list, so tests don't share one.
Stats Hero() {
    Stats s = test::MakeStats(300, 20, 1.2f);
    s.armor = 10;
    s.dodge = 0.1f;
    s.regenHp = 2;
    s.elementMultis = {{Element::Fire, 1.0f}, {Element::Water, 1.5f}};
    s.attacks = std::make_shared<AttackList>(AttackList{MakeAttack(false, 40, 2)});
    return s;
}

// Compares the numeric fields and the multipliers, in order. Attacks and defence are not compared,
// so a caller that cares about them has to check them itself.
void ExpectSameNumbers(const Stats& a, const Stats& b) {
    EXPECT_EQ(a.maxHp, b.maxHp);
    EXPECT_EQ(a.baseAttackDamage, b.baseAttackDamage);
    EXPECT_FLOAT_EQ(a.armor, b.armor);
    EXPECT_FLOAT_EQ(a.dodge, b.dodge);
    EXPECT_EQ(a.regenHp, b.regenHp);
    EXPECT_FLOAT_EQ(a.baseTurnDuration, b.baseTurnDuration);
    EXPECT_FLOAT_EQ(a.multiTurnDuration, b.multiTurnDuration);
    // A fatal check, because the loop below indexes both lists by the size of the first. It leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(a.elementMultis.size(), b.elementMultis.size());
    for (size_t i = 0; i < a.elementMultis.size(); ++i) {
        EXPECT_EQ(a.elementMultis[i].element, b.elementMultis[i].element);
        EXPECT_FLOAT_EQ(a.elementMultis[i].multi, b.elementMultis[i].multi);
    }
}

TEST(StatsTest, AddingThenRemovingABonusRestoresEveryField) {
    Stats live;
    live.Init(Hero());
    const Stats before = live;
    // Kept as a plain number, since the helper that compares the records leaves attacks out.
    const size_t attacksBefore = live.attacks->size();

    Stats bonus;  // as an item or an area effect carries it
    bonus.maxHp = 50;
    bonus.baseAttackDamage = 5;
    bonus.armor = 7.5f;
    bonus.dodge = 0.05f;
    bonus.regenHp = -1;
    bonus.multiTurnDuration = 0.25f;  // shortens the turn
    bonus.elementMultis = {{Element::Water, 0.5f}, {Element::Earth, 2.0f}};
    bonus.attacks = std::make_shared<AttackList>(AttackList{MakeAttack(true, 10, 1)});

    int changes = 0;
    // Registered after Init, so the counter sees just the Add and the Remove below, one
    // notification for each.
    live.onStatsChange.Add([&] { ++changes; });
    live.Add(bonus);
    EXPECT_EQ(live.maxHp, 350);
    // The turn multiplier of a bonus is subtracted where the other numbers are added: 1 - 0.25 =
    // 0.75, which brings a turn of 1.2 down to 0.9.
    EXPECT_FLOAT_EQ(live.multiTurnDuration, 0.75f);
    EXPECT_FLOAT_EQ(live.turnDuration(), 1.2f * 0.75f);
    // Water has an entry, so the bonus adds to it: 1.5 + 0.5 = 2.0. Earth has none, so its 2.0 is
    // dropped, and Remove must leave it alone too for the record to match again.
    EXPECT_FLOAT_EQ(live.GetElementMulti(Element::Water)->multi, 2.0f);
    EXPECT_EQ(live.GetElementMulti(Element::Earth), nullptr) << "a bonus for a missing element adds no entry";
    EXPECT_EQ(live.elementMultis.size(), 2u);
    EXPECT_EQ(live.attacks->size(), attacksBefore + 1);

    live.Remove(bonus);
    ExpectSameNumbers(live, before);
    EXPECT_EQ(live.attacks->size(), attacksBefore);
    EXPECT_EQ(changes, 2);
}

// A bonus may carry no attack list at all. Add has to accept the null pointer and keep the one
// attack from Hero().
TEST(StatsTest, BonusWithoutAttackListLeavesAttacksAlone) {
    Stats live;
    live.Init(Hero());
    Stats bonus;
    bonus.maxHp = 10;
    ASSERT_EQ(bonus.attacks, nullptr);
    live.Add(bonus);
    ASSERT_NE(live.attacks, nullptr);
    EXPECT_EQ(live.attacks->size(), 1u);
}

TEST(StatsTest, InitSharesTheAttackListAndCopiesTheMultipliers) {
    Stats source = Hero();
    Stats live;
    live.Init(source);
    EXPECT_EQ(live.attacks, source.attacks) << "one list for the asset and the live record";
    // The new attack goes into the shared list in place, so the source grows from 1 to 2 as well.
    live.AddAttack(MakeAttack(true, 5, 1));
    EXPECT_EQ(source.attacks->size(), 2u);
    live.GetElementMulti(Element::Water)->multi = 9;
    EXPECT_FLOAT_EQ(source.GetElementMulti(Element::Water)->multi, 1.5f) << "multipliers are fresh copies";
}

TEST(StatsTest, AFreshRecordTakesOneSecondTurns) {
    EXPECT_FLOAT_EQ(Stats().turnDuration(), 1.0f);
}

// Powers are written as names in the JSON and become pointers on loading. The checks compare
// addresses, so the stats must refer to the very objects the database holds, not to equal copies.
TEST(StatsTest, StatsSettingsReadsPowersByName) {
    AssetDatabase db;
    db.RegisterType<AttackSettings>("AttackSettings");
    db.RegisterType<DefenceSettings>("DefenceSettings");
    db.RegisterType<StatsSettings>("StatsSettings");
    auto result = db.LoadFromString(R"({"assets": [
        {"type": "AttackSettings", "name": "Bolt", "element": "Fire", "damage": 30, "cooldown": 2},
        {"type": "DefenceSettings", "name": "Shell", "element": "Water", "defencePercent": 15},
        {"type": "StatsSettings", "name": "StatsHero", "stats": {"maxHp": 100, "attacks": ["Bolt"],
         "defence": "Shell", "elementMultis": [{"element": "Fire", "multi": 1.5}]}}]})",
                                    "assets/combat/test.json");
    ASSERT_TRUE(result) << result.error;
    auto* hero = db.Find<StatsSettings>("StatsHero");
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->stats.attacks->size(), 1u);
    EXPECT_EQ(hero->stats.attacks->front().get(), db.Find<AttackSettings>("Bolt"));
    EXPECT_EQ(hero->stats.defence.get(), db.Find<DefenceSettings>("Shell"));

    // A name that matches no asset makes the load fail, and the error repeats that name so a
    // designer can find it.
    auto bad = db.LoadFromString(
        R"({"type": "StatsSettings", "name": "Broken", "stats": {"maxHp": 1, "attacks": ["Nope"]}})",
        "assets/combat/broken.json");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error.find("Nope"), std::string::npos) << bad.error;
}

// Gives each test its own engine and an empty save held in memory, so equipment stored by one test
// can't reach the next.
class LoadStoredTest : public ::testing::Test {
protected:
    LoadStoredTest() {
        ActivationBatch batch;
        GameObject::Create("Save")->AddComponent<SaveLoadSystem>(std::make_shared<MemoryKeyValueStore>());
    }
    // As a member it is built before the constructor body runs, which the creation of the save
    // object there depends on.
    Engine engine;
};

TEST_F(LoadStoredTest, OnlyAnAreaAttackStoredGivesOneAttack) {
    StoredAttackSettings area;
    area.area.SetValue(true);
    area.damage.SetValue(25);
    area.element.SetValue(static_cast<int>(Element::Earth));
    SLS::Data().Equiped.areaAttack = area;

    auto* sc = GameObject::Create("Hero")->AddComponent<StatsController>();
    // Starts with an attack and a defence that are not in the save. LoadStored must replace them:
    // the attack with damage 99 goes, and the defence becomes null because none is stored.
    sc->stats.attacks = std::make_shared<AttackList>(AttackList{MakeAttack(false, 99, 1)});
    sc->stats.defence = MakeDefence(Element::Fire, 10);
    sc->LoadStored();
    ASSERT_EQ(sc->stats.attacks->size(), 1u);
    EXPECT_TRUE(sc->stats.attacks->front()->area);
    EXPECT_EQ(sc->stats.attacks->front()->damage, 25);
    EXPECT_EQ(sc->stats.attacks->front()->element, Element::Earth);
    EXPECT_EQ(sc->stats.defence, nullptr) << "no stored defence: none";
}

TEST_F(LoadStoredTest, TargetAttackComesBeforeAreaAttack) {
    StoredAttackSettings target, area;
    target.damage.SetValue(11);
    area.area.SetValue(true);
    area.damage.SetValue(22);
    StoredDefenceSettings def;
    def.defencePercent.SetValue(12.5f);
    def.element.SetValue(static_cast<int>(Element::Water));
    // Stored in the opposite order of the list they make.
    SLS::Data().Equiped.areaAttack = area;
    SLS::Data().Equiped.targetAttack = target;
    SLS::Data().Equiped.defence = def;

    auto* sc = GameObject::Create("Hero")->AddComponent<StatsController>();
    // No attacks are set on this controller beforehand. The list comes from the save, target
    // attack first (11), then area attack (22), whichever was stored first.
    sc->LoadStored();
    ASSERT_EQ(sc->stats.attacks->size(), 2u);
    EXPECT_EQ((*sc->stats.attacks)[0]->damage, 11);
    EXPECT_EQ((*sc->stats.attacks)[1]->damage, 22);
    ASSERT_NE(sc->stats.defence, nullptr);
    EXPECT_FLOAT_EQ(sc->stats.defence->defencePercent, 12.5f);
    EXPECT_EQ(sc->stats.defence->element, Element::Water);
}

}  // namespace
}  // namespace lw
