/*
 * Checks how ChanceTable picks a rareness from percent chances, with one matrix row per rareness
 * and one column per loop. RecalculateList flattens the matrix into the list that GetRareness
 * scans, so it has to run after the matrix changes. The draw inside GetRareness is made
 * predictable by reseeding the random source, and a fixture loads tables from JSON text to cover
 * the derived list and the refusal of malformed matrices.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "build/ChanceTable.h"
#include "engine/asset/AssetDatabase.h"
#include "powers/LootGenerator.h"
#include "util/Random.h"

namespace lw {
namespace {

ChanceTable Table(std::vector<std::vector<int>> matrix) {
    ChanceTable t;
    t.ReadOnlyMatrix = std::move(matrix);
    // Without this the list stays empty and GetRareness answers 0 whatever the matrix holds.
    t.RecalculateList();
    return t;
}

TEST(ChanceTableTest, RecalculateListGroupsTheMatrixByLoop) {
    ChanceTable t = Table({{1, 2}, {3, 4}, {5, 6}});
    EXPECT_EQ(t.count, 3);
    // Entry loop * count + r holds row r of that loop: with count 3, loop 1 and row 2 land at
    // index 5, which is 6.
    EXPECT_EQ(t.ListedMatrix, (std::vector<int>{1, 3, 5, 2, 4, 6}));
    EXPECT_EQ(t.loops(), 2);
    for (int r = 0; r < 3; ++r)
        for (int loop = 0; loop < 2; ++loop)
            EXPECT_EQ(t.ListedMatrix[static_cast<size_t>(loop * t.count + r)], t.ReadOnlyMatrix[r][loop]);
}

// GetRareness draws a whole number from 1 to 100 from the game's random source. Reseeding lets the test
// see that draw first and then ask the table with the same one; the scan must meet every draw.
void ForEveryDraw(const std::function<void(int draw)>& check) {
    std::set<int> seen;
    // Draws repeat between seeds, so the loop runs until 100 different ones were seen, with 4000
    // seeds as the limit.
    for (uint32_t seed = 0; seed < 4000 && seen.size() < 100; ++seed) {
        Random::InitState(seed);
        const int draw = Random::Range(1, 101);
        seen.insert(draw);
        Random::InitState(seed);
        check(draw);
    }
    ASSERT_EQ(seen.size(), 100u) << "the scan reached every draw from 1 to 100";
}

TEST(ChanceTableTest, TheFirstRarenessWhoseRunningSumReachesTheDrawWins) {
    // Loop 0: 10, 20, 30, 40. Loop 1 sums to 60 only: what is left falls to the last rareness.
    const ChanceTable t = Table({{10, 20}, {20, 20}, {30, 20}, {40, 0}});
    ForEveryDraw([&](int draw) {
        // The running sums are 10, 30, 60, 100. A draw of 31 passes 10 and 30 and is first reached
        // by 60, hence rareness 2; a draw of exactly 30 still gives 1.
        const int expected = draw <= 10 ? 0 : draw <= 30 ? 1 : draw <= 60 ? 2 : 3;
        ASSERT_EQ(t.GetRareness(0), expected) << "loop 0, draw " << draw;
    });
    ForEveryDraw([&](int draw) {
        const int expected = draw <= 20 ? 0 : draw <= 40 ? 1 : draw <= 60 ? 2 : 3;
        ASSERT_EQ(t.GetRareness(1), expected) << "loop 1, draw " << draw;
    });
    ForEveryDraw([&](int draw) {
        const int expected = draw <= 20 ? 0 : draw <= 40 ? 1 : draw <= 60 ? 2 : 3;
        ASSERT_EQ(t.GetRareness(7), expected) << "past the last loop the last column counts, draw " << draw;
    });
}

TEST(ChanceTableTest, AnEmptyTableGivesTheLowestRareness) {
    ChanceTable fresh;  // the designer's 4 x 9 matrix, not yet listed
    EXPECT_EQ(fresh.ReadOnlyMatrix.size(), 4u);
    EXPECT_EQ(fresh.ReadOnlyMatrix[0].size(), 9u);
    EXPECT_EQ(fresh.GetRareness(0), 0);
    fresh.RecalculateList();
    // The four rows now exist but sum to 0, below the smallest draw of 1, so the last rareness, 3,
    // is the answer.
    EXPECT_EQ(fresh.GetRareness(0), 3) << "all zeros: no sum reaches a draw";
}

// In a file the designer writes the matrix only; reading derives the list.
class ChanceTableFileTest : public ::testing::Test {
protected:
    // The type must be registered before a load, since the JSON names it as a string.
    ChanceTableFileTest() { db.RegisterType<LootGenerator>("LootGenerator"); }
    // The matrix is spliced in as raw JSON text, which lets a test pass malformed shapes, even a
    // bare number.
    AssetLoadResult Load(const std::string& matrix) {
        return db.LoadFromString(R"({"type": "LootGenerator", "name": "Loot",
            "itemIcons": [{"itemType": "Head", "icon": ["visored-helm"]}],
            "chanceTable": {"ReadOnlyMatrix": )" +
                                     matrix + "}}",
                                 "assets/powers/Loot.json");
    }
    AssetDatabase db;
};

TEST_F(ChanceTableFileTest, ReadingTheMatrixDerivesTheList) {
    AssetLoadResult result = Load("[[60, 50], [40, 50]]");
    ASSERT_TRUE(result) << result.error;
    const ChanceTable& t = db.Find<LootGenerator>("Loot")->chanceTable;
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.ListedMatrix, (std::vector<int>{60, 40, 50, 50}));
}

TEST_F(ChanceTableFileTest, BrokenMatricesAreRefusedNamingTheField) {
    // In order: rows of unequal length, no rows, a row without columns, a chance above 100, a
    // negative chance, and a value that is no array.
    for (const char* bad : {"[[10, 20], [30]]", "[]", "[[]]", "[[101]]", "[[-1]]", "5"}) {
        SCOPED_TRACE(bad);
        AssetLoadResult result = Load(bad);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("chanceTable"), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace lw
