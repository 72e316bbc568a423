/*
 * Checks the driver's "signals" answer after a test signal was raised less often than the record
 * can hold, exactly as often, and more often. TestTick puts the signal into SignalRegistry under a
 * fixed name, by which the test finds its own entries in each answer.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "engine/core/Engine.h"
#include "engine/signal/SignalRegistry.h"
#include "engine/time/Clock.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

using nlohmann::json;

Signal<int>& TestTick() {
    // Static, so the registered signal outlives the test; the second static makes the registration
    // happen once, however often this is called.
    static Signal<int> tick;
    static const bool registered = [] {
        SignalRegistry::Register("DriverSignalsTest.onTick", tick);
        return true;
    }();
    (void)registered;
    return tick;
}

// A driver whose "signals" is never asked keeps a bounded record, keeps the latest raises, and says how
// many it dropped; the count starts again after each answer.
TEST(DriverSignals, TheRecordIsBoundedAndSaysWhatItDropped) {
    Signal<int>& tick = TestTick();
    Engine engine;
    MemoryKeyValueStore store;
    Driver driver(engine, store, std::make_shared<ManualClock>(), {});
    struct Case {
        int raises;
        size_t kept;
        int dropped;  // 0: the answer has no "dropped"
    };
    const int over = static_cast<int>(Driver::kMaxSignalRecords) + 2500;
    // The single raise follows the overflow on purpose: a drop count carried over would show up
    // there.
    const Case cases[] = {
        {3, 3, 0},
        {static_cast<int>(Driver::kMaxSignalRecords), Driver::kMaxSignalRecords, 0},
        {over, Driver::kMaxSignalRecords, over - static_cast<int>(Driver::kMaxSignalRecords)},
        {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raises);
        for (int i = 0; i < c.raises; ++i) tick.Invoke(i);
        const json answer = json::parse(driver.Handle(R"({"cmd":"signals"})"));
        ASSERT_TRUE(answer["ok"].get<bool>());
        json mine = json::array();
        for (const json& record : answer["signals"])
            if (record["name"] == "DriverSignalsTest.onTick") mine.push_back(record);
        ASSERT_EQ(mine.size(), c.kept);
        // The raises carry 0 to raises - 1, so after 3 of them the last entry holds 2.
        EXPECT_EQ(mine.back()["args"][0], c.raises - 1) << "the latest raise is kept";
        if (c.dropped == 0)
            EXPECT_FALSE(answer.contains("dropped"));
        else
            EXPECT_EQ(answer["dropped"], c.dropped);
    }
}

}  // namespace
}  // namespace lw
