#pragma once
// What the flags service said, read from one HTTP answer. The wire contract:
//
//   200 {"values":{"placement_type_ftue_value":2,...},"fetched_at":ISO}   success
//   429 {"throttled_until":ISO}                                         throttled
//   400                                                                 invalid request
//   anything else, no answer at all, or a 200 without a "values" object   error
//
// Values are whole numbers or booleans; a value of any other kind is left out, so the game reads its
// registered default for that key rather than a guess. Times from the server are only taken when they
// look like ISO 8601 (they end up in the debug log, so free text from the network is never copied);
// otherwise the time the answer was received stands in.
//
// Parsing never throws and never logs: it runs on the fetch's worker thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace lw {

using RemoteConfigValue = std::variant<int64_t, bool>;
using RemoteConfigValues = std::map<std::string, RemoteConfigValue, std::less<>>;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct FlagsAnswer {
    // Answers larger than this are refused as an error: a flags answer is a few hundred bytes.
    static constexpr size_t kMaxBodySize = 256 * 1024;

    LastFetchStatus status = LastFetchStatus::Failure;
    FetchFailureReason failureReason = FetchFailureReason::Error;  // meaningful when status is Failure
    RemoteConfigValues values;                                     // success only
    std::string fetchTime;                                         // success: ISO 8601
    std::string throttledEndTime;                                  // throttled: ISO 8601

    // `status` is the HTTP status (0 = no answer); `receivedAt` fills in times the answer lacks.
    static FlagsAnswer Parse(int status, std::string_view body,
                             std::chrono::system_clock::time_point receivedAt);
};

// "2024-05-01T12:30:00Z": UTC, whole seconds.
std::string FormatIsoTime(std::chrono::system_clock::time_point time);
// Date, "T", time with optional fraction, then "Z" or an offset: "2030-01-01T00:00:00Z",
// "2030-01-01T08:00:00.250+08:00".
bool IsIsoTime(std::string_view text);

}  // namespace lw
