// Times the wall clock cannot count, and texts that are not dates, are refused with a clear message on the
// command line and in the driver; a move of the clock past its range is refused too.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/Driver.h"
#include "engine/core/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/IsoTime.h"
#include "services/MemoryKeyValueStore.h"

namespace lw {
namespace {

using nlohmann::json;

// An input text and a fragment its refusal must contain. The command line and the driver are both
// held to the same rows, so their messages have to agree on these fragments.
struct TimeCase {
    const char* text;
    const char* refusal;  // null: accepted
};

// The rows sit close to the limits: 2262-04-11 passes and the next day does not, +14:00 passes and
// -14:01 does not, and February 29 passes in 2028 but not in 2027, which is no leap year.
const TimeCase kTimes[] = {
    {"2026-12-22T10:00:00Z", nullptr},
    {"2028-02-29T00:00:00+14:00", nullptr},
    {"2262-04-11T00:00:00Z", nullptr},
    {"1677-09-22T00:00:00Z", nullptr},
    {"9999-12-31T23:59:59Z", "1677-09-22 to 2262-04-11"},
    {"2262-04-12T00:00:00Z", "1677-09-22 to 2262-04-11"},
    {"1600-01-01T00:00:00Z", "1677-09-22 to 2262-04-11"},
    {"2026-02-30T00:00:00Z", "not a date"},
    {"2027-02-29T00:00:00Z", "not a date"},
    {"2026-04-31", "not a date"},
    {"2026-01-01T00:00:00+25:00", "offset"},
    {"2026-01-01T00:00:00-14:01", "offset"},
    {"2026-01-01T00:00:00+01:60", "offset"},
    {"2026-01-01T24:00:00Z", "not a time of day"},
    {"yesterday", "ISO 8601"},
};

TEST(ClockRange, TheCommandLineRefusesTimesItCannotKeep) {
    for (const TimeCase& c : kTimes) {
        SCOPED_TRACE(c.text);
        AppOptions options;
        // Fresh for each row, so a message left by an earlier row cannot satisfy the searches
        // below.
        std::string error;
        const char* argv[] = {"loopwarden", "--headless", "--now", c.text};
        const bool parsed = AppOptions::Parse(4, argv, options, error);
        EXPECT_EQ(parsed, c.refusal == nullptr) << error;
        if (c.refusal) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            // The message must also quote the text as it was given.
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
}

// Puts a driver on a manual clock that the test holds too, so a test can send a command and then
// read the clock directly. The driver is declared last because it is built from the other members,
// and it is destroyed before them.
class DriverClockTest : public ::testing::Test {
protected:
    json Send(const json& command) { return json::parse(driver.Handle(command.dump())); }

    Engine engine;
    MemoryKeyValueStore store;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(*ParseIso("2026-12-22T10:00:00Z"));
    Driver driver{engine, store, clock, {}};
};

TEST_F(DriverClockTest, SetRefusesTimesItCannotKeepAndLeavesTheClock) {
    for (const TimeCase& c : kTimes) {
        SCOPED_TRACE(c.text);
        // An accepted row moves the clock, so each row starts again from the time that the check
        // after a refusal compares with.
        clock->Set(*ParseIso("2026-12-22T10:00:00Z"));
        const json answer = Send({{"cmd", "clock"}, {"set", c.text}});
        EXPECT_EQ(answer["ok"].get<bool>(), c.refusal == nullptr) << answer.dump();
        if (c.refusal) {
            EXPECT_NE(answer["error"].get<std::string>().find(c.refusal), std::string::npos) << answer.dump();
            EXPECT_EQ(clock->Now(), *ParseIso("2026-12-22T10:00:00Z"));
        }
    }
}

TEST_F(DriverClockTest, AdvanceRefusesMovesPastTheRange) {
    struct Case {
        double seconds;
        const char* now;  // null: refused, the clock stays
    };
    // 1e10 seconds is about 317 years, which from 2026 leads to about 2343, past the end in 2262;
    // 1e18 overshoots in both directions. The row with 0 shows that an empty move is accepted.
    const Case cases[] = {
        {3600, "2026-12-22T11:00:00.000Z"},
        {-86400, "2026-12-21T10:00:00.000Z"},
        {0, "2026-12-22T10:00:00.000Z"},
        {1e18, nullptr},
        {-1e18, nullptr},
        {1e10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        clock->Set(*ParseIso("2026-12-22T10:00:00Z"));
        const json answer = Send({{"cmd", "clock"}, {"advance_s", c.seconds}});
        if (c.now) {
            // Stops the test on a refusal, before "now" is read from an answer that may not have
            // it.
            ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
            EXPECT_EQ(answer["now"], c.now);
        } else {
            EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
            EXPECT_EQ(clock->Now(), *ParseIso("2026-12-22T10:00:00Z"));
        }
    }
    // JSON has no NaN or infinity; the clock's own step refuses them all the same.
    EXPECT_FALSE(AddSeconds(clock->Now(), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(AddSeconds(clock->Now(), std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace lw
