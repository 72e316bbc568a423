/*
 * Checks the extras that MemoryKeyValueStore offers on top of storage: counters for writes and
 * flushes, and a switch that makes writes fail. Counters move only on success and can be reset
 * without touching the contents. While the switch is on, each changing call returns false, logs an
 * error and leaves the data as it was.
 */
#include "services/MemoryKeyValueStore.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace lw {
namespace {

TEST(MemoryKeyValueStore, CountsSuccessfulWritesInTotalAndPerKey) {
    MemoryKeyValueStore store;
    store.SetString("Data", "1");
    store.SetString("Data", "2");
    store.SetInt("AH_GA_Level", 2);
    store.SetStrings({{"Data", "3"}, {"other", "x"}});
    store.DeleteKey("other");
    store.GetString("Data");
    store.HasKey("Data");

    // Two SetString calls, one SetInt, one batch and one delete make five.
    EXPECT_EQ(store.writeCount(), 5) << "a batch is one write; reads are none";
    EXPECT_EQ(store.writeCount("Data"), 3);
    EXPECT_EQ(store.writeCount("AH_GA_Level"), 1);
    // Once for the batch and once for the delete. The per-key counts add up to 3 + 1 + 2 = 6, more
    // than the total, because the batch counts once for each of its keys.
    EXPECT_EQ(store.writeCount("other"), 2);
    EXPECT_EQ(store.writeCount("never"), 0);

    EXPECT_EQ(store.flushCount(), 0);
    store.Flush();
    EXPECT_EQ(store.flushCount(), 1);

    store.ResetCounts();
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_EQ(store.writeCount("Data"), 0);
    EXPECT_EQ(store.flushCount(), 0);
    EXPECT_EQ(store.GetString("Data"), "3") << "resetting the counts keeps the contents";
}

TEST(MemoryKeyValueStore, FailingWritesAreReportedAndChangeNothing) {
    MemoryKeyValueStore store;
    store.SetString("Data", "saved");
    store.SetInt("AH_GA_Level", 1);
    store.ResetCounts();
    store.setFailWrites(true);

    // Created after the setup writes, so it captures just the failing calls.
    LogCapture log;
    EXPECT_FALSE(store.SetString("Data", "lost"));
    EXPECT_FALSE(store.SetInt("AH_GA_Level", 2));
    EXPECT_FALSE(store.SetStrings({{"Data", "lost"}, {"new", "lost"}}));
    EXPECT_FALSE(store.DeleteKey("Data"));
    EXPECT_FALSE(store.Flush());

    EXPECT_EQ(store.GetString("Data"), "saved");
    EXPECT_EQ(store.GetInt("AH_GA_Level"), 1);
    EXPECT_FALSE(store.HasKey("new"));
    EXPECT_EQ(store.writeCount(), 0) << "failed writes are not counted";
    EXPECT_EQ(store.flushCount(), 0);
    // One line for each of the five failed calls, the flush included.
    ASSERT_EQ(log.lines().size(), 5u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Error);
    // From SetString, the batch and DeleteKey; SetInt concerns another key.
    EXPECT_EQ(log.Count("\"Data\""), 3);

    store.setFailWrites(false);
    EXPECT_TRUE(store.SetString("Data", "saved again"));
    EXPECT_EQ(store.GetString("Data"), "saved again");
}

}  // namespace
}  // namespace lw
