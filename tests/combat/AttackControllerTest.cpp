/*
 * Drives one attacker through its turns by hand and checks which power fires, on whom, and for how
 * much damage. A test builds the attacker and its targets, runs one frame so that their hit points
 * are set, then calls SelectAttack. What comes back through onAttack and onAttackReady collects in
 * the fixture, while the damage that arrived is read from the targets' hit points. Time matters
 * only where a test runs the engine on: a turn's wait has to end before cooldowns fall and the
 * next turn is announced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/CombatTestSupport.h"
#include "engine/core/Engine.h"

namespace lw {
namespace {

using test::MakeAttack;

class AttackControllerTest : public ::testing::Test {
protected:
    // An attacker with base damage 10 and one-second turns; `attacks` in the order given.
    AttackController* Attacker(AttackList attacks, std::vector<ElementMulti> multis = {}) {
        Stats s = test::MakeStats(100, 10);
        // The attack list and the multipliers go into the record before MakeFighter, because the
        // fighter is woken with the stats it is given there.
        s.attacks = std::make_shared<AttackList>(std::move(attacks));
        s.elementMultis = std::move(multis);
        attacker = test::MakeFighter("Attacker", s, "Player");
        // One entry is recorded per hit, not per turn, so an area power on three targets adds
        // three. Attackers built later in the same test add to the same list.
        attacker.attack->onAttack.Add([this](AttackInfo a) { sent.push_back(a); });
        attacker.attack->onAttackReady.Add([this] { ++ready; });
        return attacker.attack;
    }
    // The 10000 hit points keep targets alive through these tests. Repeated calls append to the
    // member list, so Lost(0) still means the first target of the first call.
    std::vector<Damageable*> Targets(int n) {
        std::vector<Damageable*> out;
        for (int i = 0; i < n; ++i) {
            test::Fighter f = test::MakeFighter("Target" + std::to_string(i), test::MakeStats(10000, 0));
            targets.push_back(f.killable);
            out.push_back(f.killable);
        }
        return out;
    }
    // Measures from the 10000 that Targets hands out, so it holds only after a frame has set the
    // hit points.
    int Lost(int i) const { return 10000 - targets[static_cast<size_t>(i)]->hp; }

    Engine engine;
    test::Fighter attacker;
    std::vector<Killable*> targets;
    std::vector<AttackInfo> sent;
    int ready = 0;
};

TEST_F(AttackControllerTest, OneTargetGetsTheTargetPowerScaledByItsElement) {
    AttackController* ac =
        Attacker({MakeAttack(true, 80, 2, Element::Water), MakeAttack(false, 30, 2, Element::Fire)},
                 {{Element::Fire, 1.5f}});
    auto one = Targets(1);
    engine.RunFrames(1);
    ac->SelectAttack(one);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 1);
    EXPECT_EQ(sent[0].element, Element::Fire);
    // 30 * 1.5 = 45: the multiplier matches the power's element.
    EXPECT_EQ(sent[0].damage, 45);
    EXPECT_EQ(Lost(0), 45);
    // The target power cools down: the area power fires at the lone enemy instead, still id 1.
    ac->SelectAttack(one);
    EXPECT_EQ(sent[1].id, 1);
    EXPECT_EQ(sent[1].element, Element::Water);
    EXPECT_EQ(sent[1].damage, 80) << "no Water multiplier: the power's own damage";
    // Both cool down: a plain attack with the base damage.
    ac->SelectAttack(one);
    EXPECT_EQ(sent[2].id, 0);
    EXPECT_EQ(sent[2].element, Element::None);
    EXPECT_EQ(sent[2].damage, 10);
}

TEST_F(AttackControllerTest, ThreeTargetsGetTheAreaPowerThenTheFirstOneTheTargetPower) {
    AttackController* ac = Attacker({MakeAttack(false, 30, 1), MakeAttack(true, 20, 2)});
    auto three = Targets(3);
    engine.RunFrames(1);
    // With several targets the area power wins although it stands second in the list.
    ac->SelectAttack(three);
    ASSERT_EQ(sent.size(), 3u);
    for (const AttackInfo& a : sent) {
        EXPECT_EQ(a.id, 2);
        EXPECT_EQ(a.damage, 20);
    }
    EXPECT_EQ(Lost(0), 20);
    EXPECT_EQ(Lost(1), 20);
    EXPECT_EQ(Lost(2), 20);
    engine.RunSeconds(1.0);  // the next turn lowers the cooldowns
    // Three hits were sent, yet the turn ends once.
    ASSERT_EQ(ready, 1);
    ac->SelectAttack(three);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[3].id, 2) << "several targets: id 2 even for the target power";
    // The area power went from 2 to 1 and is still cooling, so the target power, unused until now,
    // takes this turn and hits only the first target: 20 + 30 = 50.
    EXPECT_EQ(sent[3].damage, 30);
    EXPECT_EQ(Lost(0), 50);
    EXPECT_EQ(Lost(1), 20);
}

TEST_F(AttackControllerTest, WithoutPowersEveryTurnIsAPlainAttackOnTheFirstTarget) {
    AttackController* ac = Attacker({});
    auto two = Targets(2);
    engine.RunFrames(1);
    for (int i = 0; i < 3; ++i) ac->SelectAttack(two);
    EXPECT_EQ(Lost(0), 30);
    EXPECT_EQ(Lost(1), 0);
    for (const AttackInfo& a : sent) EXPECT_EQ(a.id, 0);
}

TEST_F(AttackControllerTest, NoTargetMeansNoHitAndNoNextTurn) {
    AttackController* ac = Attacker({MakeAttack(false, 30, 1)});
    engine.RunFrames(1);
    ac->SelectAttack({});
    engine.RunSeconds(3.0);
    EXPECT_TRUE(sent.empty());
    // An empty target list starts no wait, so a fight driven by onAttackReady would stop here.
    EXPECT_EQ(ready, 0);
}

TEST_F(AttackControllerTest, ThePowerFiresOnceEveryCooldownTurns) {
    struct Case {
        int cooldown;
        // With cooldown 3 the shot sets 3, and the waits after it bring 2, 1, 0: two plain turns,
        // then the power again. Cooldowns 0 and 1 look alike because one wait is enough to clear a
        // 1.
        const char* pattern;  // P = power, . = plain, one per turn
    } cases[] = {{0, "PPPPPP"}, {1, "PPPPPP"}, {2, "P.P.P."}, {3, "P..P.."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cooldown);
        sent.clear();
        AttackController* ac = Attacker({MakeAttack(false, 50, c.cooldown)});
        auto one = Targets(1);
        engine.RunFrames(1);
        // Turn by turn as the fight drives it: the next turn when the last one's wait is over.
        ac->onAttackReady.Add([ac, one] { ac->SelectAttack(one); });
        ac->SelectAttack(one);
        // One-second turns fall at 0, 1, 2, 3, 4 and 5 s, which gives the six letters of a
        // pattern; the half second keeps the last one off the edge.
        engine.RunSeconds(5.5);
        // This attacker outlives the loop pass and still reports into sent, so its turns must end
        // before the next case starts.
        ac->OnCombatEnd();
        std::string pattern;
        for (const AttackInfo& a : sent) pattern += a.id == 0 ? '.' : 'P';
        EXPECT_EQ(pattern, c.pattern);
    }
}

TEST_F(AttackControllerTest, CooldownsKeepFallingBetweenFights) {
    AttackController* ac = Attacker({MakeAttack(false, 50, 3)});
    auto one = Targets(1);
    engine.RunFrames(1);
    ac->SelectAttack(one);
    EXPECT_EQ(ac->cooldowns, (std::vector<int>{3}));
    // The wait begun by SelectAttack lasts a second and is not over yet, so just these five zero
    // waits count: 3 - 5 = -2.
    for (int i = 0; i < 5; ++i) ac->AttackCooldown(0.0f);
    engine.RunFrames(2);
    EXPECT_EQ(ac->cooldowns, (std::vector<int>{-2})) << "not reset, not clamped";
}

}  // namespace
}  // namespace lw
