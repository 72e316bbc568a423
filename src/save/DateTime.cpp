/*
 * Converts between ticks counted from 0001-01-01, calendar parts, the system clock and ISO text.
 * The stored ticks are the clock reading at the value's own offset, so the calendar getters use
 * them directly, while differences and clock conversions go through utcTicks(). Values enter by
 * two routes: FromTicks clamps what is out of range, whereas FromParts, which ParseIso ends in,
 * rejects it. The date arithmetic rests on DaysFromCivil and its inverse CivilFromDays.
 */
#include "save/DateTime.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ratio>

#include "engine/core/Engine.h"

namespace lw {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

// 1970-01-01T00:00:00 counted from 0001-01-01T00:00:00.
constexpr int64_t kUnixEpochTicks = 719'162 * DateTime::kTicksPerDay;

// Proleptic Gregorian calendar, days since 1970-01-01 (H. Hinnant's civil-date algorithms).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    // Integer division cuts toward zero, so negative years are shifted to round down: -1 gives era
    // -1 and year 399 of it, where plain division would give era 0 and a negative year.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The fraction yields the days before a month counted from March: 0 for March, 155 / 5 = 31
    // for April, 308 / 5 = 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
    // 1970-01-01 era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out so that dividing by 365 gives the year. The last day of an era,
    // 146096, becomes 146096 - 100 + 4 - 1 = 145999 and stays in year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 /
    // 153 = 1, April.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 were counted with the previous March year, so the calendar year is one
    // higher.
    return Civil{static_cast<int>(y + (m <= 2)), m, d};
}

constexpr bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; FromParts checks it before calling.
constexpr unsigned DaysInMonth(int year, unsigned month) {
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

static_assert(DaysFromCivil(1, 1, 1) == -719'162, "day 0 of the tick scale is 0001-01-01");
static_assert(DaysFromCivil(10000, 1, 1) + 719'162 == 3'652'059, "the last valid day is 9999-12-31");

Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / DateTime::kTicksPerDay - 719'162);
}

// Reads exactly `count` digits.
bool ReadDigits(std::string_view text, size_t& pos, int count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Position and result change only after all digits were read, so a failed call leaves both as
    // they were.
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::FromTicks(int64_t ticks, Kind kind, int offsetMinutes) {
    ticks = std::clamp<int64_t>(ticks, 0, kMaxTicks);
    // Only local times carry an offset; the other kinds get 0 whatever was passed.
    offsetMinutes =
        kind == Kind::Local ? std::clamp(offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes) : 0;
    return DateTime(ticks, kind, offsetMinutes);
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int64_t subsecondTicks, Kind kind, int offsetMinutes) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || static_cast<unsigned>(day) > DaysInMonth(year, static_cast<unsigned>(month)))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (subsecondTicks < 0 || subsecondTicks >= kTicksPerSecond) return std::nullopt;
    if (kind == Kind::Local && (offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes))
        return std::nullopt;
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 719'162;
    // The parts are stored as given, without subtracting the offset. The 64-bit hour widens the
    // sum before it is multiplied into ticks.
    const int64_t ticks = days * kTicksPerDay +
                          (int64_t{hour} * 3600 + minute * 60 + second) * kTicksPerSecond + subsecondTicks;
    return DateTime(ticks, kind, kind == Kind::Local ? offsetMinutes : 0);
}

DateTime DateTime::Now() {
    Engine* engine = Engine::TryGet();
    return LocalFromWallTime(engine ? engine->clock().Now() : std::chrono::system_clock::now());
}

DateTime DateTime::LocalFromWallTime(WallTime t) {
    return FromWallTime(t, LocalOffsetMinutes(t));
}

DateTime DateTime::FromWallTime(WallTime t, int offsetMinutes) {
    // Clamped before use, so the shift added to the ticks and the offset stored beside them agree.
    offsetMinutes = std::clamp(offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes);
    // Rounds down also before 1970: one nanosecond before the epoch becomes tick -1, where
    // duration_cast would give 0.
    const int64_t unixTicks = std::chrono::floor<Ticks>(t.time_since_epoch()).count();
    return FromTicks(kUnixEpochTicks + unixTicks + int64_t{offsetMinutes} * kTicksPerMinute, Kind::Local,
                     offsetMinutes);
}

// Asks for the offset at the moment `t`, not the present one, so daylight saving follows the date.
// Seconds east of UTC are cut to whole minutes, and a failed lookup counts as UTC.
int DateTime::LocalOffsetMinutes(WallTime t) {
    const time_t seconds = std::chrono::system_clock::to_time_t(t);
    struct tm local {};
    if (!localtime_r(&seconds, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
    // Subtracting UTC counts makes offsets irrelevant: 12:00 at +02:00 and 10:00 UTC are 0 seconds
    // apart. The result is negative when `earlier` is in fact later.
    return static_cast<double>(utcTicks() - earlier.utcTicks()) / kTicksPerSecond;
}

// The system clock may count in units finer than ticks (libstdc++'s nanoseconds) and then spans less than
// years 1 to 9999. In coarser units (libc++'s microseconds, in the browser build) it spans more than ticks
// can count, so every tick count fits it.
constexpr int64_t WallTicksBound(bool highest) {
    using Wall = WallTime::duration;
    if constexpr (std::ratio_less_equal_v<Wall::period, Ticks::period>) {
        // The cast cuts toward zero, and one further tick of margin keeps the bounds inside the
        // clock's range.
        return highest ? std::chrono::duration_cast<Ticks>(Wall::max()).count() - 1
                       : std::chrono::duration_cast<Ticks>(Wall::min()).count() + 1;
    } else {
        return highest ? std::numeric_limits<int64_t>::max() - 1 : std::numeric_limits<int64_t>::min() + 1;
    }
}
constexpr int64_t kLowestWallTicks = WallTicksBound(false);
constexpr int64_t kHighestWallTicks = WallTicksBound(true);

// Times the clock cannot hold move to its nearest bound: with 64-bit nanoseconds, about 1677 to
// 2262, year 1 comes back as a moment in 1677. FitsWallClock tells whether that would happen.
WallTime DateTime::ToWallTime() const {
    const int64_t unixTicks =
        std::clamp<int64_t>(utcTicks() - kUnixEpochTicks, kLowestWallTicks, kHighestWallTicks);
    return WallTime(std::chrono::duration_cast<WallTime::duration>(Ticks(unixTicks)));
}

bool DateTime::FitsWallClock() const {
    const int64_t unixTicks = utcTicks() - kUnixEpochTicks;
    return unixTicks >= kLowestWallTicks && unixTicks <= kHighestWallTicks;
}

int DateTime::year() const {
    return CivilOf(ticks_).year;
}
int DateTime::month() const {
    return static_cast<int>(CivilOf(ticks_).month);
}
int DateTime::day() const {
    return static_cast<int>(CivilOf(ticks_).day);
}

std::string DateTime::ToIsoString() const {
    const Civil c = CivilOf(ticks_);
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", c.year, c.month, c.day,
                          hour(), minute(), second());
    std::string out(buffer, static_cast<size_t>(n));
    if (int64_t fraction = subsecondTicks(); fraction != 0) {
        char digits[24];
        // Padded to seven places before zeros are dropped from the end: 50 ticks become 0000050
        // and then .000005. The fraction is not 0, so a digit always remains.
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string_view kept(digits, 7);
        while (kept.back() == '0') kept.remove_suffix(1);
        out += '.';
        out += kept;
    }
    // An unspecified kind writes no suffix, and ParseIso reads a missing suffix as unspecified, so
    // the kind survives the round trip.
    if (kind_ == Kind::Utc) {
        out += 'Z';
    } else if (kind_ == Kind::Local) {
        // The sign is written separately, because -30 / 60 is 0 and would lose it: -30 gives
        // -00:30.
        const int magnitude = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
        n = std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offsetMinutes_ < 0 ? '-' : '+',
                          magnitude / 60, magnitude % 60);
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second))
        return std::nullopt;

    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits after the seventh are read but dropped without rounding.
            if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions to ticks: .5 becomes 5000000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }

    Kind kind = Kind::Unspecified;
    int offset = 0;
    if (pos < text.size()) {
        const char sign = text[pos];
        if (sign == 'Z') {
            kind = Kind::Utc;
            ++pos;
        } else if (sign == '+' || sign == '-') {
            ++pos;
            int offsetHours = 0, offsetMinutes = 0;
            if (!ReadDigits(text, pos, 2, offsetHours) || !Expect(text, pos, ':') ||
                !ReadDigits(text, pos, 2, offsetMinutes) || offsetMinutes > 59)
                return std::nullopt;
            offset = offsetHours * 60 + offsetMinutes;
            // Applied to the whole sum, so -01:30 means -90 minutes and not -30.
            if (sign == '-') offset = -offset;
            kind = Kind::Local;
        } else {
            return std::nullopt;
        }
    }
    // Anything after the suffix makes the text invalid.
    if (pos != text.size()) return std::nullopt;
    // Only the form was checked so far; 2023-02-29 gets this far and is rejected by FromParts, as
    // is an offset beyond the limit.
    return FromParts(year, month, day, hour, minute, second, fraction, kind, offset);
}

}  // namespace lw
