/*
 * Turns the HTTP status and body of a flags request into a result holding typed values, or a
 * failure with its reason. Parse picks the outcome from the status first and reads JSON only for
 * 200 and 429, so a malformed body becomes a result and not an exception. Values pass through a
 * whole-number filter, and times are taken from the body only when they have the ISO shape;
 * otherwise the time of receipt is formatted instead. Nothing here keeps state between calls.
 */
#include "services/FlagsAnswer.h"
#include "engine/core/JsonDepth.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

namespace lw {

namespace {

using nlohmann::json;

bool IsDigits(std::string_view text, size_t from, size_t count) {
    // A range past the end counts as no match, so callers may ask about text that is too short.
    if (from + count > text.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// A designer may type 2.0 for 2; anything with a fraction, or out of range, is not a whole number.
std::optional<int64_t> WholeNumber(const json& value) {
    // The JSON library also reports unsigned numbers as integers, so they are excluded here and
    // get their range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^63 is exactly representable; every double below it in magnitude converts without overflow.
        constexpr double kLimit = 9223372036854775808.0;
        // 2.0 gives 2 and 2.5 gives nothing. The lower bound is inclusive because -2^63 itself
        // fits in int64_t, while +2^63 does not.
        if (!std::isfinite(d) || std::trunc(d) != d || d >= kLimit || d < -kLimit) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

// The time field when it is a well-formed ISO time, else the time of receipt.
std::string TimeField(const json& document, const char* key,
                      std::chrono::system_clock::time_point receivedAt) {
    if (document.is_object()) {
        auto it = document.find(key);
        if (it != document.end() && it->is_string()) {
            const auto& text = it->get_ref<const std::string&>();
            if (IsIsoTime(text)) return text;
        }
    }
    return FormatIsoTime(receivedAt);
}

FlagsAnswer Failure(FetchFailureReason reason) {
    FlagsAnswer answer;
    answer.status = LastFetchStatus::Failure;
    answer.failureReason = reason;
    return answer;
}

}  // namespace

FlagsAnswer FlagsAnswer::Parse(int status, std::string_view body,
                               std::chrono::system_clock::time_point receivedAt) {
    if (status == 400) return Failure(FetchFailureReason::Invalid);
    if (IsJsonTooDeep(body)) {
        // Read as if the body were empty: a throttle without its end time, an error otherwise.
        return Parse(status, {}, receivedAt);
    }
    if (status == 429) {
        FlagsAnswer answer = Failure(FetchFailureReason::Throttled);
        // An oversized body becomes null and a malformed one a discarded value. Neither is an
        // object, so the throttle still stands, with the time of receipt as its end.
        const json document = body.size() <= kMaxBodySize ? json::parse(body, nullptr, false) : json();
        answer.throttledEndTime = TimeField(document, "throttled_until", receivedAt);
        return answer;
    }
    if (status != 200 || body.size() > kMaxBodySize) return Failure(FetchFailureReason::Error);

    const json document = json::parse(body, nullptr, false);
    if (!document.is_object()) return Failure(FetchFailureReason::Error);
    auto values = document.find("values");
    if (values == document.end() || !values->is_object()) return Failure(FetchFailureReason::Error);

    FlagsAnswer answer;
    answer.status = LastFetchStatus::Success;
    // Entries of other kinds are skipped without failing the answer: {"a":true,"b":2.0,"c":"x"}
    // keeps a as true and b as 2, and drops c.
    for (const auto& [key, value] : values->items()) {
        if (value.is_boolean()) {
            answer.values.emplace(key, value.get<bool>());
        } else if (std::optional<int64_t> number = WholeNumber(value)) {
            answer.values.emplace(key, *number);
        }
    }
    answer.fetchTime = TimeField(document, "fetched_at", receivedAt);
    return answer;
}

std::string FormatIsoTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    if (!gmtime_r(&seconds, &utc)) return "1970-01-01T00:00:00Z";
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

// Checks the shape only, not calendar ranges, and requires a zone: Z or a numeric offset.
bool IsIsoTime(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS
    if (!IsDigits(t, 0, 4) || t.size() < 19 || t[4] != '-' || !IsDigits(t, 5, 2) || t[7] != '-' ||
        !IsDigits(t, 8, 2) || t[10] != 'T' || !IsDigits(t, 11, 2) || t[13] != ':' || !IsDigits(t, 14, 2) ||
        t[16] != ':' || !IsDigits(t, 17, 2))
        return false;
    size_t i = 19;
    if (i < t.size() && t[i] == '.') {
        // Counting goes on to a tenth digit so that a fraction longer than nine is noticed and
        // refused.
        size_t digits = 0;
        while (i + 1 + digits < t.size() && digits < 10 && IsDigits(t, i + 1 + digits, 1)) ++digits;
        if (digits == 0 || digits > 9) return false;
        i += 1 + digits;
    }
    if (i < t.size() && t[i] == 'Z') return i + 1 == t.size();
    // For "+02:00" exactly six characters must remain; testing that first keeps t[i + 3] in
    // bounds.
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        return i + 6 == t.size() && IsDigits(t, i + 1, 2) && t[i + 3] == ':' && IsDigits(t, i + 4, 2);
    return false;
}

}  // namespace lw
