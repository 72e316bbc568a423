/*
 * Converts between wall-clock times and ISO 8601 text, and adds seconds to a time with a range
 * check. FormatIsoUtc splits a time into days and a remainder and turns the days into a date;
 * ParseIso checks the text piece by piece, then goes the other way. Both rest on a pair of
 * day-count functions that are inverses of each other. Bad input gives an empty result, and
 * ParseIso also passes back a reason if the caller supplied a place for it.
 */
#include "engine/time/IsoTime.h"

#include <cmath>
#include <cstdio>

namespace lw {

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant's algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 falls in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and the last number moves day 0 to 1970-01-01. That
    // date counts as year 1969, so era 4 and day 135080 of it: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, and the next line
    // moves those into the following calendar year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Reads exactly count digits and accepts no sign or space. On failure out may hold a partial
// value.
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
}  // namespace

std::string FormatIsoUtc(WallTime t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    // Rounds down so that rest is never negative: -1 ms is day -1 with 86399999 ms left, printed
    // as 23:59:59.999 on 1969-12-31.
    int64_t days = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
    int64_t rest = ms - days * 86400000;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(y),
                  m, d, static_cast<long long>(rest / 3600000), static_cast<long long>(rest / 60000 % 60),
                  static_cast<long long>(rest / 1000 % 60), static_cast<long long>(rest % 1000));
    return buf;
}

const char* const kWallClockRangeText = "the wall clock counts only from 1677-09-22 to 2262-04-11";

std::optional<WallTime> ParseIso(std::string_view s, std::string* error) {
    auto refuse = [error](const char* why) -> std::optional<WallTime> {
        if (error) *error = why;
        return std::nullopt;
    };
    constexpr const char* kForm = "not an ISO 8601 time such as 2026-12-22T10:00:00Z";
    int y, mo, d, h = 0, mi = 0, sec = 0;
    // The length is tested before s[4] and s[7] are read, so short text is refused without reading
    // past its end.
    if (!Digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d))
        return refuse(kForm);
    constexpr unsigned kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table allows 29 days in February, so other years are caught by the leap test.
    if (mo < 1 || mo > 12 || d < 1 || static_cast<unsigned>(d) > kDays[mo - 1] ||
        (mo == 2 && d == 29 && !leap))
        return refuse("not a date of the calendar");
    size_t pos = 10;
    int64_t nanos = 0;
    // The time is optional: a date alone means midnight. Text without an offset is taken as UTC.
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        if (!Digits(s, pos + 1, 2, h) || s.size() < pos + 9 || s[pos + 3] != ':' ||
            !Digits(s, pos + 4, 2, mi) || s[pos + 6] != ':' || !Digits(s, pos + 7, 2, sec))
            return refuse(kForm);
        // Second 60 is let through for leap seconds and simply counts on: 23:59:60 equals 00:00:00
        // of the next day.
        if (h > 23 || mi > 59 || sec > 60) return refuse("not a time of day");
        pos += 9;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            int64_t scale = 100000000;
            size_t start = pos;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                nanos += (s[pos] - '0') * scale;
                // After nine digits scale is 0, so further digits are accepted but add nothing.
                // For ".25" the sum is 200000000 + 50000000.
                scale /= 10;
                ++pos;
            }
            if (pos == start) return refuse(kForm);
        }
    }
    int offsetMinutes = 0;
    if (pos < s.size()) {
        if (s[pos] == 'Z' && pos + 1 == s.size()) {
            pos = s.size();
        } else if ((s[pos] == '+' || s[pos] == '-') && s.size() == pos + 6 && s[pos + 3] == ':') {
            int oh, om;
            if (!Digits(s, pos + 1, 2, oh) || !Digits(s, pos + 4, 2, om)) return refuse(kForm);
            if (om > 59 || oh * 60 + om > 14 * 60) return refuse("an offset beyond +-14:00");
            offsetMinutes = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
        } else {
            return refuse(kForm);
        }
    }
    using namespace std::chrono;
    const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // The offset is subtracted to reach UTC: 12:00:00+02:00 becomes 10:00:00.
    const int64_t secondsSinceEpoch = days * 86400 + h * 3600 + mi * 60 + sec - offsetMinutes * 60;
    // Seconds of years 0 to 9999 fit easily; the clock's nanoseconds do not.
    constexpr int64_t kLowest = duration_cast<seconds>(system_clock::duration::min()).count() + 1;
    constexpr int64_t kHighest = duration_cast<seconds>(system_clock::duration::max()).count() - 1;
    // The limits lie a second inside the clock's range, which leaves room for the fraction added
    // below.
    if (secondsSinceEpoch < kLowest || secondsSinceEpoch > kHighest) return refuse(kWallClockRangeText);
    return WallTime(duration_cast<system_clock::duration>(seconds(secondsSinceEpoch) + nanoseconds(nanos)));
}

std::optional<WallTime> AddSeconds(WallTime from, double seconds) {
    using namespace std::chrono;
    if (!std::isfinite(seconds)) return std::nullopt;
    const double since = duration_cast<duration<double>>(from.time_since_epoch()).count() + seconds;
    // A margin of a second keeps the conversion below clear of the ends, where doubles are coarse.
    const double lowest = duration_cast<duration<double>>(system_clock::duration::min()).count() + 1;
    const double highest = duration_cast<duration<double>>(system_clock::duration::max()).count() - 1;
    if (!(since >= lowest && since <= highest)) return std::nullopt;
    // Adds to the original time instead of converting since, whose double would lose the finest
    // digits of from.
    return from + duration_cast<system_clock::duration>(duration<double>(seconds));
}

}  // namespace lw
