/*
 * Drives one Killable with hand-made hits, frames and seconds, and checks its hit points together
 * with the events it raises. Target() builds the fighter, hooks a recorder to its events and runs
 * the first frame, so a test starts with full hit points. Tests then call TakeDamage, GodMode or
 * OnItemEquip directly, or let the engine run so that regeneration ticks. The counters and lists
 * live in the fixture and keep growing within a test, so tables that build a new target per case
 * clear the ones they check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/CombatTestSupport.h"
#include "combat/Killable.h"
#include "engine/core/Engine.h"
#include "game/PauseManager.h"
#include "powers/InventoryItemInfo.h"
#include "util/Random.h"

namespace lw {
namespace {

using test::MakeDefence;

class KillableTest : public ::testing::Test {
protected:
    // A target with `maxHp`, no regeneration, and the events it raises recorded.
    Killable* Target(Stats stats) {
        // Replaces the handle of any earlier target. In the table tests the earlier fighter is not
        // destroyed, but it takes no more hits, so the recorders only hear about damage to the new
        // one.
        target = test::MakeFighter("Target", stats);
        Killable* k = target.killable;
        k->onDamage.Add([this](DamageInfo d) { damages.push_back(d); });
        k->onBlock.Add([this] { ++blocks; });
        k->onDodge.Add([this] { ++dodges; });
        k->onDeath.Add([this] { ++deaths; });
        k->onRegen.Add([this](int hp) { regens.push_back(hp); });
        engine.RunFrames(1);  // Start: hp = maxHp
        return k;
    }

    // Declared before the fighter handle, so the engine exists before any object is made and is
    // destroyed after the handle is gone.
    Engine engine;
    test::Fighter target;
    std::vector<DamageInfo> damages;
    std::vector<int> regens;
    int blocks = 0, dodges = 0, deaths = 0;
};

// The reduction works on whole hundreds: damage / 100, rounded down, times the percent. Defence
// goes first and armor counts what is left: 250 Water into a 30 percent Fire defence loses 2 x 30
// and becomes 190, which is one hundred, so armor 20 takes 20 more and 170 arrives. A hit reduced
// to nothing raises onBlock instead of onDamage.
TEST_F(KillableTest, ArmorAndDefenceCountWholeHundreds) {
    struct Case {
        const char* what;
        int damage;
        Element element;
        float armor;
        Element defence;  // None: no defence power
        float percent;
        float defenceMulti;  // 0: no multiplier entry for the defence's element
        int taken;           // 0: blocked
        int adventage;
    } cases[] = {
        {"99 is below one hundred: armor does nothing", 99, Element::None, 50, Element::None, 0, 0, 99, -1},
        {"200 against armor 50 loses 2 x 50", 200, Element::None, 50, Element::None, 0, 0, 100, -1},
        {"250 counts as two hundreds", 250, Element::None, 10, Element::None, 0, 0, 230, -1},
        {"armor 100 swallows a 100 hit", 100, Element::None, 100, Element::None, 0, 0, 0, -1},
        {"Fire defence takes 10 per hundred off Water, armor then sees 270", 300, Element::Water, 20,
         Element::Fire, 10, 0, 300 - 30 - 40, -1},
        {"the defence's element multiplier scales it", 300, Element::Water, 0, Element::Fire, 10, 1.5f,
         300 - 45, -1},
        {"same element: no defence, neutral", 300, Element::Fire, 0, Element::Fire, 10, 0, 300, 0},
        {"plain attack ignores the defence, neutral", 300, Element::None, 0, Element::Fire, 10, 0, 300, 0},
        {"the attack beats the defence: advantage, no reduction", 300, Element::Fire, 0, Element::Water, 10,
         0, 300, 1},
        {"Earth into a Water defence is cut", 200, Element::Earth, 0, Element::Water, 25, 0, 150, -1},
        {"armor counts the hundreds left after the defence", 250, Element::Water, 20, Element::Fire, 30, 0,
         250 - 60 - 20, -1},
        {"a full defence swallows the hit", 100, Element::Water, 0, Element::Fire, 100, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        damages.clear();
        blocks = 0;
        Stats s = test::MakeStats(1000, 0);
        s.armor = c.armor;
        if (c.defence != Element::None) s.defence = MakeDefence(c.defence, c.percent);
        // The multiplier is keyed by the defence's element, not the attack's: 3 hundreds x 10 x
        // 1.5 = 45 off a hit of 300.
        if (c.defenceMulti > 0) s.elementMultis = {{c.defence, c.defenceMulti}};
        Killable* k = Target(s);
        k->TakeDamage(AttackInfo{1, c.element, c.damage});
        if (c.taken == 0) {
            EXPECT_EQ(blocks, 1);
            EXPECT_TRUE(damages.empty());
            EXPECT_EQ(k->hp, 1000);
        } else {
            EXPECT_EQ(blocks, 0);
            ASSERT_EQ(damages.size(), 1u);
            EXPECT_EQ(damages[0].damage, c.taken);
            EXPECT_EQ(damages[0].attackerAdventage, c.adventage);
            EXPECT_EQ(k->hp, 1000 - c.taken);
        }
    }
}

// The seed makes the run repeatable. 500 hits of 10 take 5000 of 100000 hit points, so the target
// cannot die halfway and start ignoring hits, which would spoil both counts.
TEST_F(KillableTest, DodgeZeroNeverDodgesAndOneAlwaysDoes) {
    Random::InitState(11);
    for (float dodge : {0.0f, 1.0f}) {
        SCOPED_TRACE(dodge);
        damages.clear();
        dodges = 0;
        Stats s = test::MakeStats(100000, 0);
        s.dodge = dodge;
        Killable* k = Target(s);
        for (int i = 0; i < 500; ++i) k->TakeDamage(AttackInfo{0, Element::None, 10});
        if (dodge == 0) {
            EXPECT_EQ(dodges, 0);
            EXPECT_EQ(k->hp, 100000 - 5000);
        } else {
            EXPECT_EQ(dodges, 500);
            EXPECT_TRUE(damages.empty());
            EXPECT_EQ(k->hp, 100000);
        }
    }
}

// Hit points are not clamped at zero: 50 - 30 - 30 = -10. The third hit must change nothing, so
// there are still two damage events, one death and -10.
TEST_F(KillableTest, DiesOnceAndIgnoresLaterHits) {
    Killable* k = Target(test::MakeStats(50, 0));
    k->TakeDamage(AttackInfo{0, Element::None, 30});
    EXPECT_EQ(deaths, 0);
    k->TakeDamage(AttackInfo{0, Element::None, 30});
    EXPECT_EQ(k->hp, -10);
    EXPECT_TRUE(k->IsDead());
    k->TakeDamage(AttackInfo{0, Element::None, 30});
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(damages.size(), 2u);
    EXPECT_EQ(k->hp, -10);
}

// GodMode() is a toggle, so the second call makes the target mortal again, and the same hit of 80
// then kills it.
TEST_F(KillableTest, GodModeIgnoresHitsUntilToggledOff) {
    Killable* k = Target(test::MakeStats(50, 0));
    k->GodMode();
    k->TakeDamage(AttackInfo{0, Element::None, 80});
    EXPECT_EQ(k->hp, 50);
    k->GodMode();
    k->TakeDamage(AttackInfo{0, Element::None, 80});
    EXPECT_EQ(deaths, 1);
}

TEST_F(KillableTest, RegenerationTicksEverySecondUpToTheMaximum) {
    Stats s = test::MakeStats(100, 0);
    s.regenHp = 15;
    Killable* k = Target(s);
    // Stopping half a second past a tick keeps the later checks away from tick boundaries. The hit
    // leaves 60, and the next three ticks give 75, 90 and 100, where the last would have been 105
    // without the cap.
    engine.RunSeconds(2.5);
    EXPECT_TRUE(regens.empty()) << "at exactly maxHp nothing is raised";
    k->TakeDamage(AttackInfo{0, Element::None, 40});
    engine.RunSeconds(1.0);
    ASSERT_EQ(regens.size(), 1u);
    EXPECT_EQ(regens.back(), 75);
    engine.RunSeconds(2.0);
    EXPECT_EQ(regens, (std::vector<int>{75, 90, 100})) << "capped at maxHp, then quiet";
    engine.RunSeconds(3.0);
    EXPECT_EQ(regens.size(), 3u);
}

// Ticks missed during a pause are not made up: after three paused seconds and one running second,
// only a single tick of 10 arrives, 50 to 60.
TEST_F(KillableTest, PausedRegenerationSkipsTicks) {
    Stats s = test::MakeStats(100, 0);
    s.regenHp = 10;
    Killable* k = Target(s);
    GameObject::Create("PauseManager")->AddComponent<PauseManager>();
    engine.RunFrames(1);  // the manager collects the pausables
    k->TakeDamage(AttackInfo{0, Element::None, 50});
    PauseManager::Pause();
    EXPECT_TRUE(k->IsPaused());
    engine.RunSeconds(3.0);
    EXPECT_TRUE(regens.empty());
    EXPECT_EQ(k->hp, 50);
    PauseManager::Resume();
    engine.RunSeconds(1.0);
    EXPECT_EQ(k->hp, 60);
}

TEST_F(KillableTest, NegativeRegenerationDrainsWithoutKilling) {
    Stats s = test::MakeStats(20, 0);
    s.regenHp = -15;
    Killable* k = Target(s);
    // Moves the hit points off the maximum, where the regeneration test above sees no tick raised.
    // Two ticks of -15 then take 19 to -11, and crossing zero this way raises no death.
    k->TakeDamage(AttackInfo{0, Element::None, 1});
    engine.RunSeconds(2.0);
    EXPECT_EQ(k->hp, 19 - 30);
    EXPECT_EQ(deaths, 0);
}

TEST_F(KillableTest, DeathStopsRegeneration) {
    Stats s = test::MakeStats(30, 0);
    s.regenHp = 5;
    Killable* k = Target(s);
    // Exactly zero hit points already counts as dead. If ticks went on, three seconds would bring
    // 15 points back.
    k->TakeDamage(AttackInfo{0, Element::None, 30});
    engine.RunSeconds(3.0);
    EXPECT_TRUE(regens.empty());
    EXPECT_EQ(k->hp, 0);
}

TEST_F(KillableTest, AnEquippedItemFillsItsExtraHitPoints) {
    Killable* k = Target(test::MakeStats(100, 0));
    k->TakeDamage(AttackInfo{0, Element::None, 30});
    InventoryItemInfo item;
    item.stats.maxHp = 25;
    // The item's maxHp is added to the current hit points, 70 + 25 = 95, and announced through
    // onRegen. No time passes here, so the one recorded entry can't come from a tick.
    k->OnItemEquip(item);
    EXPECT_EQ(k->hp, 95);
    EXPECT_EQ(regens, (std::vector<int>{95}));
}

}  // namespace
}  // namespace lw
