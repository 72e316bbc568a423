#include <gtest/gtest.h>

#include "engine/core/RecentRecords.h"

namespace lw {
namespace {

// The record keeps the latest `capacity` and counts what it dropped until the next Take; Take empties it
// and starts the count again.
TEST(RecentRecords, KeepsTheLatestAndCountsWhatItDropped) {
    struct Case {
        size_t capacity;
        int added;
        size_t kept;
        size_t dropped;
        int oldestKept;
    };
    const Case cases[] = {
        {4, 0, 0, 0, -1}, {4, 3, 3, 0, 0},        {4, 4, 4, 0, 0},
        {4, 5, 4, 1, 1},  {4, 1000, 4, 996, 996}, {1, 3, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", " << c.added << " added");
        RecentRecords<int> records(c.capacity);
        for (int i = 0; i < c.added; ++i) records.Add(i);
        EXPECT_EQ(records.size(), c.kept);
        size_t dropped = 12345;
        const std::vector<int> taken = records.Take(&dropped);
        EXPECT_EQ(dropped, c.dropped);
        ASSERT_EQ(taken.size(), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(taken.front(), c.oldestKept);
            EXPECT_EQ(taken.back(), c.added - 1) << "the latest is always kept";
        }
        EXPECT_TRUE(records.empty());
        records.Add(-7);
        EXPECT_EQ(records.Take(&dropped), std::vector<int>{-7});
        EXPECT_EQ(dropped, 0u) << "the count starts again after a Take";
    }
}

}  // namespace
}  // namespace lw
