/*
 * Checks that AttackGenerator turns rareness, element and kind into the stored numbers of attacks
 * and defences. The explicit variants are compared with fixed expectations. The random ones are
 * checked by replay: a test seeds the shared random source, makes the draws itself, seeds it again
 * with the same number and expects the generator to arrive at the same values. Both runs share
 * that one global source, so reseeding right before the generator call is essential.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "powers/AttackGenerator.h"
#include "util/Random.h"

namespace lw {
namespace {

// Construction defaults, plus the two values that are designer data only.
AttackGenerator Defaults() {
    AttackGenerator gen;
    // The first entry ends up as the cooldown of area attacks, the second as that of the others;
    // the two differ so that a swap shows up.
    gen.baseCooldown = {4, 3};
    return gen;
}

TEST(AttackGeneratorTest, AttacksGetDamageIconAndCooldownFromRarenessElementAndKind) {
    const AttackGenerator gen = Defaults();
    struct Case {
        int rareness;
        Element element;
        bool area;
        int damage, icon, cooldown;
    };
    // Damage follows rareness alone: 10, 15, 22, 30 for 0 to 3. Icons 3, 4, 5 stand for Fire,
    // Earth, Water, and an area attack adds 3, so Water with area gives 5 + 3 = 8.
    const Case cases[] = {
        {2, Element::Water, true, 22, 8, 4},  {0, Element::Fire, false, 10, 3, 3},
        {1, Element::Earth, false, 15, 4, 3}, {3, Element::Fire, true, 30, 6, 4},
        {3, Element::Water, false, 30, 5, 3}, {0, Element::Earth, true, 10, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rareness " << c.rareness << " element "
                                        << static_cast<int>(c.element) << " area " << c.area);
        StoredAttackSettings atk = gen.GenerateAttack(c.rareness, c.element, c.area);
        EXPECT_EQ(atk.damage.Value(), c.damage);
        EXPECT_EQ(atk.icon.Value(), c.icon);
        EXPECT_EQ(atk.cooldown.Value(), c.cooldown);
        EXPECT_EQ(atk.area.Value(), c.area);
        EXPECT_EQ(atk.element.Value(), static_cast<int>(c.element));
        EXPECT_EQ(atk.rareness.Value(), c.rareness);
        EXPECT_EQ(atk.level.Value(), 1);
    }
}

TEST(AttackGeneratorTest, DefencesGetPercentAndIconAndCopiesStartAtLevelOne) {
    const AttackGenerator gen = Defaults();
    StoredDefenceSettings def = gen.GenerateDefence(3, Element::Earth);
    // In both generated defences the percent is rareness plus one: 3 gives 4, 0 gives 1.
    EXPECT_FLOAT_EQ(def.defencePercent.Value(), 4.0f);
    EXPECT_EQ(def.icon.Value(), 1);
    EXPECT_EQ(def.level.Value(), 1);
    EXPECT_FLOAT_EQ(gen.GenerateDefence(0, Element::Water).defencePercent.Value(), 1.0f);
    EXPECT_EQ(gen.GenerateDefence(0, Element::Water).icon.Value(), 2);

    // The 6.5 percent is not what rareness 2 would suggest, so the copy must carry the stored
    // value over instead of deriving it again; only the level falls back, from 5 to 1.
    StoredDefenceSettings worn;
    worn.element.SetValue(static_cast<int>(Element::Fire));
    worn.rareness.SetValue(2);
    worn.defencePercent.SetValue(6.5f);
    worn.icon.SetValue(0);
    worn.level.SetValue(5);
    StoredDefenceSettings copy = gen.GenerateDefence(worn);
    EXPECT_EQ(copy.level.Value(), 1);
    EXPECT_EQ(copy.element.Value(), static_cast<int>(Element::Fire));
    EXPECT_EQ(copy.rareness.Value(), 2);
    EXPECT_FLOAT_EQ(copy.defencePercent.Value(), 6.5f);
    EXPECT_EQ(copy.icon.Value(), 0);
}

// The random variants draw rareness, then element, then kind; a seeded run gives the same power as the
// explicit variant fed with the same draws.
TEST(AttackGeneratorTest, RandomVariantsDrawRarenessElementThenKind) {
    const AttackGenerator gen = Defaults();
    std::set<std::pair<int, int>> kinds;
    std::set<int> rarenesses;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        // Each draw is its own statement because C++ leaves the evaluation order of function
        // arguments open. The upper bound of Range is exclusive, so this yields 0 to 3.
        const int rareness = Random::Range(0, 4);
        const auto element = static_cast<Element>(Random::Range(1, 4));
        const bool area = Random::value() > 0.5f;
        Random::InitState(seed);
        StoredAttackSettings atk = gen.GenerateAttack();
        ASSERT_EQ(atk.rareness.Value(), rareness) << "seed " << seed;
        ASSERT_EQ(atk.element.Value(), static_cast<int>(element)) << "seed " << seed;
        ASSERT_EQ(atk.area.Value(), area) << "seed " << seed;
        kinds.insert({atk.element.Value(), atk.area.Value()});
        rarenesses.insert(atk.rareness.Value());

        // A defence has no kind, so only the first two draws of the same seed are compared.
        Random::InitState(seed);
        StoredDefenceSettings def = gen.GenerateDefence();
        ASSERT_EQ(def.rareness.Value(), rareness) << "seed " << seed;
        ASSERT_EQ(def.element.Value(), static_cast<int>(element)) << "seed " << seed;
    }
    EXPECT_EQ(kinds.size(), 6u) << "three elements, never None, both kinds";
    EXPECT_EQ(rarenesses, (std::set<int>{0, 1, 2, 3}));
}

TEST(AttackGeneratorTest, AFixedElementStillDrawsTheKind) {
    const AttackGenerator gen = Defaults();
    std::set<bool> areas;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        // With rareness and element given, the kind must be the very first draw after seeding; an
        // extra draw before it would shift the result and fail for some seeds.
        Random::InitState(seed);
        const bool area = Random::value() > 0.5f;
        Random::InitState(seed);
        StoredAttackSettings atk = gen.GenerateAttack(1, Element::Earth);
        ASSERT_EQ(atk.area.Value(), area);
        EXPECT_EQ(atk.icon.Value(), area ? 7 : 4);
        areas.insert(area);
    }
    EXPECT_EQ(areas.size(), 2u);
}

}  // namespace
}  // namespace lw
