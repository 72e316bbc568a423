#pragma once
// ISO 8601 texts for wall-clock times: "2026-12-22T10:00:00Z", "2026-12-22T10:00:00.250+01:00".

#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Clock.h"

namespace lw {

// UTC with milliseconds: "2026-12-22T10:00:00.000Z".
std::string FormatIsoUtc(WallTime t);
// Accepts a date, a time with optional fractional seconds, and "Z", "+hh:mm", "-hh:mm" or no offset (UTC).
// Refuses what is not a date (2026-02-30, 25:00), an offset beyond +-14:00, and a moment the wall clock
// cannot count (it spans 1677-09-22 to 2262-04-11); `error`, when given, then says which.
std::optional<WallTime> ParseIso(std::string_view text, std::string* error = nullptr);

// The moment `seconds` after `from`, or nothing when that is not a finite time the wall clock can count.
std::optional<WallTime> AddSeconds(WallTime from, double seconds);

// "the wall clock counts only from 1677-09-22 to 2262-04-11"
extern const char* const kWallClockRangeText;

}  // namespace lw
