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
std::optional<WallTime> ParseIso(std::string_view text);

}  // namespace lw
