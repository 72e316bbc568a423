#pragma once
// A calendar date and time of day with 100-nanosecond ticks, as the save document keeps it: a local time
// with the UTC offset it was taken at, a UTC time, or a time of no stated zone (the minimum date-time,
// 0001-01-01T00:00:00, which stands for "never").
//
// Equality and ordering look at the tick count alone, so the same wall-clock time read in two time zones
// compares equal; use SecondsSince for the real time between two moments.
//
// Text form (ISO 8601): yyyy-MM-ddTHH:mm:ss, then '.' and one to seven digits of fractional seconds when
// they are not zero (trailing zeros dropped), then the offset: "+02:00" for a local time, "Z" for UTC,
// nothing for no zone.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Clock.h"

namespace lw {

class DateTime {
public:
    enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 9999-12-31T23:59:59.9999999
    static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
    // The widest offset any time zone uses.
    static constexpr int kMaxOffsetMinutes = 14 * 60;

    // The minimum date-time, 0001-01-01T00:00:00 with no zone.
    constexpr DateTime() = default;
    static constexpr DateTime MinValue() { return DateTime(); }

    // Ticks since 0001-01-01T00:00:00 of the time's own clock, clamped to the valid range; the offset is
    // only kept for local times and is clamped to +-14:00.
    static DateTime FromTicks(int64_t ticks, Kind kind = Kind::Unspecified, int offsetMinutes = 0);
    // A time from its parts; nullopt when a part is out of range (month 13, 30 February, 24:00, ...).
    // `subsecondTicks` is 0..9'999'999.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             int64_t subsecondTicks = 0, Kind kind = Kind::Unspecified,
                                             int offsetMinutes = 0);

    // The local time now, from the running engine's clock (the system clock when no engine runs), with the
    // device's current UTC offset.
    static DateTime Now();
    // The local time of a wall-clock moment in the device's time zone.
    static DateTime LocalFromWallTime(WallTime t);
    // The same moment given an explicit offset (tests, the driver's --now).
    static DateTime FromWallTime(WallTime t, int offsetMinutes);
    // The device's UTC offset at that moment, in minutes.
    static int LocalOffsetMinutes(WallTime t);

    int64_t ticks() const { return ticks_; }
    Kind kind() const { return kind_; }
    int offsetMinutes() const { return offsetMinutes_; }
    // The moment on the UTC scale; a time with no zone counts as UTC.
    int64_t utcTicks() const { return ticks_ - int64_t{offsetMinutes_} * kTicksPerMinute; }
    // Real seconds from `earlier` to this moment (negative when `earlier` is later), offsets considered.
    double SecondsSince(const DateTime& earlier) const;
    // The moment as a wall-clock time point, clamped to what the system clock can represent.
    WallTime ToWallTime() const;
    // Whether the system clock can represent the moment (it spans about 1677-09-22 to 2262-04-11).
    bool FitsWallClock() const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(ticks_ / (3600 * kTicksPerSecond) % 24); }
    int minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int64_t subsecondTicks() const { return ticks_ % kTicksPerSecond; }

    std::string ToIsoString() const;
    // Reads the text form above. More than seven fractional digits are accepted and cut to ticks; an offset
    // beyond +-14:00, a missing part or anything after the offset makes it nullopt.
    static std::optional<DateTime> ParseIso(std::string_view text);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
        return a.ticks_ <=> b.ticks_;
    }

private:
    constexpr DateTime(int64_t ticks, Kind kind, int offsetMinutes)
        : ticks_(ticks), kind_(kind), offsetMinutes_(offsetMinutes) {}

    int64_t ticks_ = 0;
    Kind kind_ = Kind::Unspecified;
    int offsetMinutes_ = 0;
};

}  // namespace lw
