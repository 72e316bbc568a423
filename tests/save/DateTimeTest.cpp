/*
 * Pins down how a DateTime is built from parts, written as ISO text, read back and compared. A
 * value holds the local reading in ticks of 100 ns since year 1, together with its kind and
 * offset. The offset therefore does not change the ticks, but it does enter elapsed time and the
 * conversion to the system clock. The parameterised cases run the same value through both
 * directions, and the plain tests cover refusals, limits and the current time.
 */
#include "save/DateTime.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "save/SaveTestSupport.h"

namespace lw {
namespace {

using Kind = DateTime::Kind;

// Ticks of 1970-01-01T00:00:00 counted from 0001-01-01 (a known constant of the 100 ns tick scale).
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Works out the expected ticks by way of the system clock, independently of FromParts. The cast is
// needed because the clock's own unit may differ from 100 ns: 250,000 microseconds become
// 2,500,000 ticks.
int64_t TicksOf(WallTime t) {
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
               t.time_since_epoch())
               .count();
}

struct FormatCase {
    const char* name;
    int year, month, day, hour, minute, second;
    int64_t subsecondTicks;
    Kind kind;
    int offsetMinutes;
    const char* text;
    // GoogleTest finds this by argument lookup and prints the ISO text for a failing case instead
    // of the raw bytes of the struct.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.text; }
};

class DateTimeFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateTimeFormatTest, WritesTheIsoFormAndReadsItBack) {
    const FormatCase& c = GetParam();
    auto time = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.subsecondTicks,
                                    c.kind, c.offsetMinutes);
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ(time->ToIsoString(), c.text);

    // Ticks alone would not reveal a lost zone, since neither kind nor offset is part of them, so
    // both are compared separately.
    auto parsed = DateTime::ParseIso(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->ticks(), time->ticks());
    EXPECT_EQ(parsed->kind(), c.kind);
    EXPECT_EQ(parsed->offsetMinutes(), c.offsetMinutes);
    EXPECT_EQ(parsed->year(), c.year);
    EXPECT_EQ(parsed->month(), c.month);
    EXPECT_EQ(parsed->day(), c.day);
    EXPECT_EQ(parsed->subsecondTicks(), c.subsecondTicks);
}

// Local time at offset 0 is written as +00:00 and Utc as Z, so the text keeps the two kinds apart;
// Unspecified has no suffix. Fractions are ticks: 2,500,000 is a quarter second and prints as .25,
// while a single tick needs all seven digits. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeFormatTest,
    ::testing::Values(
        FormatCase{"MinimumHasNoZone", 1, 1, 1, 0, 0, 0, 0, Kind::Unspecified, 0, "0001-01-01T00:00:00"},
        FormatCase{"LocalEast", 2024, 3, 9, 16, 5, 7, 0, Kind::Local, 120, "2024-03-09T16:05:07+02:00"},
        FormatCase{"TrailingZerosDropped", 2024, 3, 9, 16, 5, 7, 2'500'000, Kind::Local, 120,
                   "2024-03-09T16:05:07.25+02:00"},
        FormatCase{"OneTick", 2024, 3, 9, 16, 5, 7, 1, Kind::Local, 120, "2024-03-09T16:05:07.0000001+02:00"},
        FormatCase{"SevenDigits", 2023, 12, 31, 23, 59, 59, 1'234'567, Kind::Local, 60,
                   "2023-12-31T23:59:59.1234567+01:00"},
        FormatCase{"LocalWestHalfHour", 2024, 7, 1, 8, 0, 0, 0, Kind::Local, -(3 * 60 + 30),
                   "2024-07-01T08:00:00-03:30"},
        FormatCase{"LocalAtUtc", 2024, 7, 1, 8, 0, 0, 0, Kind::Local, 0, "2024-07-01T08:00:00+00:00"},
        FormatCase{"Utc", 2024, 7, 1, 8, 0, 0, 0, Kind::Utc, 0, "2024-07-01T08:00:00Z"},
        FormatCase{"LeapDay", 2000, 2, 29, 12, 0, 0, 0, Kind::Unspecified, 0, "2000-02-29T12:00:00"},
        FormatCase{"Maximum", 9999, 12, 31, 23, 59, 59, 9'999'999, Kind::Unspecified, 0,
                   "9999-12-31T23:59:59.9999999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeTest, TicksCountFromYearOne) {
    EXPECT_EQ(DateTime::MinValue().ticks(), 0);
    auto time = DateTime::FromParts(2024, 3, 9, 14, 5, 7, 2'500'000, Kind::Utc);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->ticks(), TicksOf(test::Utc(2024, 3, 9, 14, 5, 7, std::chrono::microseconds(250'000))));
    // The last tick of year 9999 is the largest value, so the range is closed at both ends.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999)->ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeTest, RejectsTextThatIsNotAValidTime) {
    // The entries break one rule at a time, so accepting any of them points at the check that was
    // dropped. The offset +14:01 is one minute past the widest one, which the next test accepts.
    for (const char* text : {
             "",
             "2024-02-30T00:00:00",        // no 30 February
             "2023-02-29T00:00:00",        // not a leap year
             "1900-02-29T00:00:00",        // centuries are not, unless divisible by 400
             "2024-13-01T00:00:00",        // month
             "2024-00-10T00:00:00",        // month
             "2024-01-00T00:00:00",        // day
             "0000-01-01T00:00:00",        // before year 1
             "2024-01-01T24:00:00",        // hour
             "2024-01-01T23:60:00",        // minute
             "2024-01-01T23:59:60",        // second
             "2024-01-01 10:00:00",        // separator
             "2024-01-01T10:00",           // no seconds
             "2024-1-01T10:00:00",         // short month
             "2024-01-01T10:00:00.",       // a point without digits
             "2024-01-01T10:00:00+14:01",  // beyond any zone
             "2024-01-01T10:00:00+02",     // half an offset
             "2024-01-01T10:00:00+0200",   // offset without colon
             "2024-01-01T10:00:00+02:60",  // offset minutes
             "2024-01-01T10:00:00Zjunk",   // trailing text
             "2024-01-01T10:00:00 ",       // trailing space
             "yesterday",
         }) {
        EXPECT_FALSE(DateTime::ParseIso(text).has_value()) << text;
    }
}

TEST(DateTimeTest, AcceptsTheWidestOffsetsAndCutsExtraDigitsToTicks) {
    auto east = DateTime::ParseIso("2024-01-01T10:00:00+14:00");
    auto west = DateTime::ParseIso("2024-01-01T10:00:00-14:00");
    ASSERT_TRUE(east && west);
    EXPECT_EQ(east->offsetMinutes(), 14 * 60);
    EXPECT_EQ(west->offsetMinutes(), -14 * 60);
    auto fine = DateTime::ParseIso("2024-01-01T10:00:00.123456789Z");
    ASSERT_TRUE(fine);
    // Nine digits are cut to seven and not rounded: rounding .123456789 would give 1,234,568.
    EXPECT_EQ(fine->subsecondTicks(), 1'234'567);
    EXPECT_EQ(fine->ToIsoString(), "2024-01-01T10:00:00.1234567Z");
}

// Berlin's 10:00+02:00 is 08:00 UTC and London's 10:00+00:00 is 10:00 UTC: equal ticks, yet 7200
// seconds apart. 09:00+01:00 is also 08:00 UTC, so it is zero seconds from Berlin's and still
// unequal. Code that asks whether two times are the same moment has to use SecondsSince and not
// ==.
TEST(DateTimeTest, EqualityIsByTicksButElapsedTimeUsesTheOffsets) {
    auto berlin = *DateTime::ParseIso("2024-01-01T10:00:00+02:00");
    auto london = *DateTime::ParseIso("2024-01-01T10:00:00+00:00");
    auto sameMoment = *DateTime::ParseIso("2024-01-01T09:00:00+01:00");
    EXPECT_EQ(berlin, london) << "the same wall-clock reading compares equal";
    EXPECT_NE(berlin, sameMoment);
    EXPECT_DOUBLE_EQ(london.SecondsSince(berlin), 7200.0);
    EXPECT_DOUBLE_EQ(sameMoment.SecondsSince(berlin), 0.0);
    EXPECT_LT(DateTime::MinValue(), berlin);
}

TEST(DateTimeTest, NowIsTheEngineClockInTheDevicesZone) {
    // The sign in a POSIX zone string is reversed, so minus means east of Greenwich.
    test::ScopedTimeZone zone("XYZ-05:30");  // UTC+5:30
    Engine engine;
    const WallTime moment = test::Utc(2024, 7, 1, 12, 0, 0, std::chrono::microseconds(500));
    test::SetManualClock(engine, moment);
    const DateTime now = DateTime::Now();
    // 12:00 UTC plus 5:30 gives 17:30, and 500 microseconds print as .0005. ToWallTime takes the
    // offset off again and returns the starting moment.
    EXPECT_EQ(now.ToIsoString(), "2024-07-01T17:30:00.0005+05:30");
    EXPECT_EQ(now.kind(), Kind::Local);
    EXPECT_EQ(now.ToWallTime(), moment);
}

TEST(DateTimeTest, TheMinimumConvertsToAWallTimeWithoutOverflow) {
    // The system clock cannot reach year 1; the conversion stops at its earliest time instead of wrapping.
    const WallTime earliest = DateTime::MinValue().ToWallTime();
    // The bounds are loose because the clock's range depends on its unit; a signed 64-bit count of
    // nanoseconds spans roughly 1677 to 2262. A conversion that wrapped around could land on the
    // wrong side of them.
    EXPECT_LT(earliest, test::Utc(1800, 1, 1, 0, 0, 0));
    EXPECT_GT(DateTime::FromParts(9999, 1, 1, 0, 0, 0)->ToWallTime(), test::Utc(2200, 1, 1, 0, 0, 0));
}

}  // namespace
}  // namespace lw
