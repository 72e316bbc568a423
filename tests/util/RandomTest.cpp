/*
 * Checks the random helpers by drawing many times from a seeded generator and looking at the
 * extremes, the spread or the frequencies of the results. The tables wrap each helper in a
 * function so that one loop can test them all, while separate tests cover overflow,
 * reproducibility, enumerations, empty lists and shuffling. The generator is shared state behind
 * Random, so tests that depend on the numbers call InitState first. Shuffle given a seed is tested
 * for the same order from the same seed, and Shuffle without one for following InitState.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "util/BoolExtensions.h"
#include "util/EaseType.h"
#include "util/Enum.h"
#include "util/Extensions.h"
#include "util/FloatExtensions.h"
#include "util/IntExtensions.h"
#include "util/Random.h"
#include "util/Vector2Extensions.h"

namespace lw {

// Values with gaps, as some of the game's enumerations have.
enum class Sparse { A = 1, B = 10, C = 11 };
// The specialisation stands in lw, outside the unnamed namespace below, because a template can
// only be specialised in a scope that encloses it. It must also come before the first use of
// Enum<Sparse>.
template <>
struct EnumValues<Sparse> {
    // The array's length is deduced from this list, so a new enumerator has to be added here too,
    // and the expected count of 3 changed with it.
    static constexpr std::array values{Sparse::A, Sparse::B, Sparse::C};
};

namespace {

// With 3000 even draws, the chance of missing a given 1% slice of a range is 0.99^3000, about
// 8e-14. The float test relies on that, and the integer ranges here, a handful of values wide, are
// far easier to cover.
constexpr int kDraws = 3000;

TEST(RandomTest, IntegerDrawsKeepTheirEnds) {
    const std::vector<int> five{10, 11, 12, 13, 14};
    const std::vector<int> one{7};
    const std::vector<int> three{20, 21, 22};
    const std::vector<int> none;
    struct Case {
        const char* name;
        std::function<int()> draw;
        // For a fixed result lo and hi are equal, which demands the same value from all the draws.
        int lo, hi;  // every draw in [lo, hi], and both ends come out
    };
    // The list rows capture by reference, so the vectors above must outlive this table.
    const Case cases[] = {
        {"Range(0, 2) excludes 2", [] { return Random::Range(0, 2); }, 0, 1},
        {"Range(-3, 0)", [] { return Random::Range(-3, 0); }, -3, -1},
        {"Range(5, 5) is min", [] { return Random::Range(5, 5); }, 5, 5},
        {"Range(5, 2) is min", [] { return Random::Range(5, 2); }, 5, 5},
        {"IntExtensions.GetRandom(3) includes 3", [] { return IntExtensions::GetRandom(3); }, 0, 3},
        {"IntExtensions.GetRandom(0)", [] { return IntExtensions::GetRandom(0); }, 0, 0},
        {"IntExtensions.GetRandom(-4)", [] { return IntExtensions::GetRandom(-4); }, 0, 0},
        {"IntExtensions.GetRandomSign(0)", [] { return IntExtensions::GetRandomSign(0); }, 0, 0},
        {"IntExtensions.GetRandomSign(2)", [] { return IntExtensions::GetRandomSign(2); }, -2, 2},
        {"Vector2Int (2, 4) includes 4",
         [] {
             // The Vector2Int overload includes y, unlike Random::Range on integers, which leaves
             // out its upper bound.
             return Vector2Extensions::GetRandom(Vector2Int{2, 4});
         },
         2, 4},
        {"Vector2Int (4, 2) is x",
         [] {
             // When y is below x there is no range to draw from, and x comes back each time.
             return Vector2Extensions::GetRandom(Vector2Int{4, 2});
         },
         4, 4},
        {"BoolExtensions.GetRandom()", [] { return BoolExtensions::Int(BoolExtensions::GetRandom()); }, 0, 1},
        {"BoolExtensions.GetRandom(0) never",
         [] { return BoolExtensions::Int(BoolExtensions::GetRandom(0.0f)); }, 0, 0},
        {"FloatExtensions.Chance(0) never", [] { return BoolExtensions::Int(FloatExtensions::Chance(0)); }, 0,
         0},
        {"ProbabilitySign(0)", [] { return FloatExtensions::ProbabilitySign(0); }, -1, -1},
        {"ProbabilitySign(5) clamps to 1", [] { return FloatExtensions::ProbabilitySign(5); }, 1, 1},
        {"GetRandomIndex of 3", [&] { return Extensions::GetRandomIndex(three); }, 0, 2},
        {"GetRandomIndex of none", [&] { return Extensions::GetRandomIndex(none); }, -1, -1},
        {"GetRandom(list)", [&] { return Extensions::GetRandom(three); }, 20, 22},
        {"GetRandom(list, 2) skips the first two", [&] { return Extensions::GetRandom(five, 2); }, 12, 14},
        {"GetRandom(list, 1) of one entry", [&] { return Extensions::GetRandom(one, 1); }, 7, 7},
        {"GetRandom(list, 5) of three is entry 0", [&] { return Extensions::GetRandom(three, 5); }, 20, 20},
        {"GetRandom(list, -1) stays in the list", [&] { return Extensions::GetRandom(three, -1); }, 20, 22},
        {"GetRandom of none is the default", [&] { return Extensions::GetRandom(none, 0); }, 0, 0},
        {"Enum<EaseType>", [] { return static_cast<int>(Enum<EaseType>::GetRandom()); }, 0, 3},
    };
    // Seeded once for the whole table, so a row's numbers depend on the draws made by the rows
    // before it. Adding or moving a row may change what later rows see.
    Random::InitState(2024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values are reversed, so the first draw replaces both.
        int lo = INT_MAX, hi = INT_MIN;
        for (int i = 0; i < kDraws; ++i) {
            int v = c.draw();
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
}

// These bounds are ones where plain int arithmetic fails: an inclusive upper end of INT_MAX has no
// int one above it, and the span from INT_MIN to INT_MAX is 2^32 - 1, too wide for an int.
TEST(RandomTest, WideIntegerRangesDoNotOverflow) {
    Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        EXPECT_GE(IntExtensions::GetRandom(INT_MAX), 0);
        int all = Random::Range(INT_MIN, INT_MAX);
        // The upper bound stays excluded even for the widest range.
        EXPECT_LT(all, INT_MAX);
        EXPECT_GE(Vector2Extensions::GetRandom(Vector2Int{INT_MAX - 1, INT_MAX}), INT_MAX - 1);
    }
}

TEST(RandomTest, FloatDrawsIncludeBothEnds) {
    // Both ends of [0, 1] are reachable by the mapping itself, not only approached.
    EXPECT_EQ(Random::ValueFromBits(0), 0.0f);
    EXPECT_EQ(Random::ValueFromBits(0xFFFFFFFFu), 1.0f);
    // The upper 24 bits of this word are 0xFFFFFE, one step below the top. A float has 24
    // significant bits, so a mapping that rounds up too early would already return 1 here.
    EXPECT_LT(Random::ValueFromBits(0xFFFFFEFFu), 1.0f);

    struct Case {
        const char* name;
        std::function<float()> draw;
        // Bounds in ascending order, even for the row that calls Range(3, 1).
        float lo, hi;
    };
    const Case cases[] = {
        {"value", [] { return Random::value(); }, 0, 1},
        {"Range(-2.5, 4)", [] { return Random::Range(-2.5f, 4.0f); }, -2.5f, 4},
        {"Range(3, 1) runs downward", [] { return Random::Range(3.0f, 1.0f); }, 1, 3},
        {"FloatExtensions.GetRandom(3)", [] { return FloatExtensions::GetRandom(3); }, 0, 3},
        {"FloatExtensions.GetRandomSign(2)", [] { return FloatExtensions::GetRandomSign(2); }, -2, 2},
        {"Vector2 (1, 1.5)",
         [] {
             return Vector2Extensions::GetRandom(Vector2{1, 1.5f});
         },
         1, 1.5f},
    };
    Random::InitState(77);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < kDraws; ++i) {
            float v = c.draw();
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        // The smallest and largest draw must each come within 1% of the range from its end. For
        // Range(-2.5, 4) the spread is 0.065, so the lowest draw has to be below -2.435 and the
        // highest above 3.935.
        const float spread = (c.hi - c.lo) * 0.01f;
        EXPECT_GE(lo, c.lo);
        EXPECT_LE(hi, c.hi);
        EXPECT_LT(lo, c.lo + spread);
        EXPECT_GT(hi, c.hi - spread);
    }
}

TEST(RandomTest, TheSeededGeneratorIsReproducibleAndPortable) {
    // Reseeds on each call, so runs do not affect one another. Floats, integers and enumerators
    // are interleaved to show that mixing draw kinds keeps the order, and a double holds each of
    // these values exactly.
    auto sequence = [](uint32_t seed) {
        Random::InitState(seed);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::value());
            out.push_back(Random::Range(-5.0f, 5.0f));
            out.push_back(Random::Range(0, 1000));
            out.push_back(static_cast<int>(Enum<Sparse>::GetRandom()));
        }
        return out;
    };
    EXPECT_EQ(sequence(1234), sequence(1234));
    EXPECT_NE(sequence(1234), sequence(1235));
    EXPECT_TRUE(Random::seeded());

    // The standard fixes the generator's output: the 10000th number from the default seed.
    Random::InitState(5489);
    // The count comes out right only if each NextUInt call uses up exactly one number of the
    // generator.
    for (int i = 0; i < 9999; ++i) Random::NextUInt();
    EXPECT_EQ(Random::NextUInt(), 4123659995u);
}

TEST(RandomTest, EnumDrawsReturnOnlyDeclaredValues) {
    EXPECT_EQ(Enum<EaseType>::Count, 4);
    EXPECT_EQ(Enum<Sparse>::Count, 3);
    Random::InitState(5);
    std::map<Sparse, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[Enum<Sparse>::GetRandom()];
    // The map holds only values that were drawn, so the loop below cannot notice a missing one;
    // this size check does.
    EXPECT_EQ(seen.size(), 3u);
    for (auto [value, count] : seen) {
        EXPECT_TRUE(value == Sparse::A || value == Sparse::B || value == Sparse::C);
        // Each of the three values is expected 1000 times, give or take 300.
        EXPECT_NEAR(count, kDraws / 3, kDraws / 10);
    }
}

// The default is that of the entry type, a null pointer for int*, and a skip count on an empty
// list changes nothing.
TEST(RandomTest, EmptyListsGiveTheDefault) {
    int x = 1;
    EXPECT_EQ(Extensions::GetRandom(std::vector<int*>{}), nullptr);
    EXPECT_EQ(Extensions::GetRandom(std::vector<std::string>{}, 1), "");
    EXPECT_EQ(Extensions::GetRandom(std::vector<int*>{&x}), &x);
}

TEST(RandomTest, ShuffleIsAnEvenPermutation) {
    // One entry: nothing to move, whatever the seed.
    for (uint32_t seed : {0u, 1u, 99u}) {
        std::vector<std::string> one{"only"};
        Extensions::Shuffle(one, seed);
        EXPECT_EQ(one, (std::vector<std::string>{"only"}));
    }
    std::vector<int> none;
    Extensions::Shuffle(none);
    EXPECT_TRUE(none.empty());

    // Many entries: a permutation, the same for the same seed.
    std::vector<int> base(20);
    for (int i = 0; i < 20; ++i) base[i] = i;
    std::vector<int> a = base, b = base;
    Extensions::Shuffle(a, 42);
    Extensions::Shuffle(b, 42);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, base);
    // Sorting gives the starting list back only if no entry was lost or doubled.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, base);

    // Every order of three is reachable and about as likely as the others (a shuffle that swaps with the
    // wrong range would reach only some orders, or favour some).
    std::map<std::array<int, 3>, int> orders;
    // 6000 seeds over 3! = 6 orders make 1000 of each, and counts from 800 to 1200 pass.
    const int runs = 6000;
    for (int seed = 0; seed < runs; ++seed) {
        // Each seed starts again from 0, 1, 2, so the counts compare seeds and do not build on
        // earlier shuffles.
        std::array<int, 3> order{0, 1, 2};
        Extensions::Shuffle(order, static_cast<uint32_t>(seed));
        ++orders[order];
    }
    EXPECT_EQ(orders.size(), 6u);
    for (auto& [order, count] : orders) EXPECT_NEAR(count, runs / 6, runs / 30);
}

TEST(RandomTest, ShuffleFollowsTheSeededGenerator) {
    std::vector<int> base(12);
    for (int i = 0; i < 12; ++i) base[i] = i;
    auto run = [&](uint32_t seed) {
        Random::InitState(seed);
        std::vector<int> list = base;
        // Shuffling twice also shows that the second shuffle goes on from where the first left the
        // generator.
        Extensions::Shuffle(list);
        Extensions::Shuffle(list);
        return list;
    };
    EXPECT_EQ(run(8), run(8));
    EXPECT_NE(run(8), run(9));
}

}  // namespace
}  // namespace lw
