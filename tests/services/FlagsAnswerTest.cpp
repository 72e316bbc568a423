/*
 * Feeds HTTP statuses and bodies to FlagsAnswer::Parse and checks the outcome, the values it keeps
 * and the times it reports. Parse gets the time of receipt as an argument, so the tests need no
 * clock and can predict the time that replaces a missing or malformed one. FormatIsoTime and
 * IsIsoTime are tested on their own. The tests share only constants and may run in any order.
 */
#include "services/FlagsAnswer.h"

#include <gtest/gtest.h>

#include <optional>

namespace lw {
namespace {

using std::chrono::system_clock;

// 2024-05-01T12:30:00Z
const system_clock::time_point kReceived = system_clock::from_time_t(1714566600);
// The same instant as kReceived, so the two must change together; the first test ties them.
const std::string kReceivedText = "2024-05-01T12:30:00Z";

TEST(FlagsAnswer, FormatsUtcTimesInIso8601) {
    EXPECT_EQ(FormatIsoTime(kReceived), kReceivedText);
    EXPECT_EQ(FormatIsoTime(system_clock::from_time_t(0)), "1970-01-01T00:00:00Z");
}

TEST(FlagsAnswer, MapsEveryStatusToAnOutcome) {
    struct Case {
        int status;
        std::string body;
        LastFetchStatus expected;
        FetchFailureReason reason;
    };
    // A complete answer, reused under other statuses so that those rows fail because of the status
    // alone.
    const std::string good = R"({"values":{"a":1},"fetched_at":"2030-01-01T00:00:00Z"})";
    const Case cases[] = {
        {200, good, LastFetchStatus::Success, FetchFailureReason::Error},
        {200, R"({"values":{}})", LastFetchStatus::Success, FetchFailureReason::Error},
        {429, R"({"throttled_until":"2030-01-01T00:00:00Z"})", LastFetchStatus::Failure,
         FetchFailureReason::Throttled},
        {429, "", LastFetchStatus::Failure, FetchFailureReason::Throttled},
        {400, good, LastFetchStatus::Failure, FetchFailureReason::Invalid},
        {400, "", LastFetchStatus::Failure, FetchFailureReason::Invalid},
        // A 200 that does not carry values is a broken server, not an empty experiment.
        {200, "", LastFetchStatus::Failure, FetchFailureReason::Error},
        {200, "not json", LastFetchStatus::Failure, FetchFailureReason::Error},
        {200, "[1,2]", LastFetchStatus::Failure, FetchFailureReason::Error},
        {200, "{}", LastFetchStatus::Failure, FetchFailureReason::Error},
        {200, R"({"values":[1]})", LastFetchStatus::Failure, FetchFailureReason::Error},
        {200, R"({"values":null})", LastFetchStatus::Failure, FetchFailureReason::Error},
        {200, R"({"values":{"a":1})", LastFetchStatus::Failure, FetchFailureReason::Error},
        {0, good, LastFetchStatus::Failure, FetchFailureReason::Error},
        {204, good, LastFetchStatus::Failure, FetchFailureReason::Error},
        {302, good, LastFetchStatus::Failure, FetchFailureReason::Error},
        {404, good, LastFetchStatus::Failure, FetchFailureReason::Error},
        {500, good, LastFetchStatus::Failure, FetchFailureReason::Error},
        {503, R"({"throttled_until":"2030-01-01T00:00:00Z"})", LastFetchStatus::Failure,
         FetchFailureReason::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        const FlagsAnswer answer = FlagsAnswer::Parse(c.status, c.body, kReceived);
        EXPECT_EQ(answer.status, c.expected);
        // The reason is a filler in Success rows, as it is compared only for failures. A failure
        // must also drop what the body carried: 500 with "a" = 1 leaves no values.
        if (c.expected == LastFetchStatus::Failure) {
            EXPECT_EQ(answer.failureReason, c.reason);
            EXPECT_TRUE(answer.values.empty());
        }
    }
}

TEST(FlagsAnswer, KeepsWholeNumbersAndBooleansOnly) {
    // Entries are judged one by one, and an unsuitable one is dropped without failing the answer.
    // 2.0 is whole and becomes 2, while 2.5 goes; "largest" is the int64_t maximum, so the two
    // bigger numbers do not fit.
    const FlagsAnswer answer = FlagsAnswer::Parse(200, R"({"values":{
        "placement_type_ftue_value": 2,
        "negative": -3,
        "typed_as_float": 2.0,
        "largest": 9223372036854775807,
        "flag_on": true,
        "flag_off": false,
        "fraction": 2.5,
        "too_big": 18446744073709551615,
        "float_too_big": 1e30,
        "text": "2",
        "nothing": null,
        "list": [1],
        "object": {"a": 1}
    }})",
                                                  kReceived);
    ASSERT_EQ(answer.status, LastFetchStatus::Success);
    const RemoteConfigValues expected = {
        {"placement_type_ftue_value", int64_t{2}}, {"negative", int64_t{-3}}, {"typed_as_float", int64_t{2}},
        {"largest", int64_t{9223372036854775807}}, {"flag_on", true},         {"flag_off", false},
    };
    EXPECT_EQ(answer.values, expected);
}

// Server times end up in the debug log: only well-formed ISO times are taken, anything else is replaced
// by the time the answer came in.
TEST(FlagsAnswer, TakesServerTimesOnlyWhenTheyAreIsoTimes) {
    struct Case {
        std::string time;  // as a JSON value
        std::string expected;
    };
    // A valid time is kept as written, offset and fraction included, not converted to UTC. The \n
    // is two characters in the raw string, but JSON parsing makes it a line break, which would
    // start a second line in the log.
    const Case cases[] = {
        {R"("2030-01-01T00:00:00Z")", "2030-01-01T00:00:00Z"},
        {R"("2030-01-01T08:00:00.250+08:00")", "2030-01-01T08:00:00.250+08:00"},
        {R"("2030-01-01T00:00:00")", kReceivedText},
        {R"("2030-01-01 00:00:00Z")", kReceivedText},
        {R"("2030-01-01T00:00:00Z\nFetch completed successfully!")", kReceivedText},
        {R"("soon")", kReceivedText},
        {R"("")", kReceivedText},
        {"12345", kReceivedText},
        {"null", kReceivedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The fragment is spliced in before the closing brace, so 12345 and null arrive unquoted,
        // as other JSON types.
        EXPECT_EQ(
            FlagsAnswer::Parse(200, R"({"values":{},"fetched_at":)" + c.time + "}", kReceived).fetchTime,
            c.expected);
        EXPECT_EQ(
            FlagsAnswer::Parse(429, R"({"throttled_until":)" + c.time + "}", kReceived).throttledEndTime,
            c.expected);
    }
    EXPECT_EQ(FlagsAnswer::Parse(200, R"({"values":{}})", kReceived).fetchTime, kReceivedText);
    // A 429 needs no readable body: "busy" is not JSON, and the receive time becomes the end time.
    EXPECT_EQ(FlagsAnswer::Parse(429, "busy", kReceived).throttledEndTime, kReceivedText);
}

TEST(FlagsAnswer, RefusesOversizedBodies) {
    std::string padding(FlagsAnswer::kMaxBodySize, ' ');
    const std::string body = R"({"values":{"a":1}})";
    // Spaces after the JSON keep it valid, so size alone decides. The body has 18 characters and
    // substr drops as many from the padding, giving exactly kMaxBodySize; the next body is 18
    // over.
    EXPECT_EQ(FlagsAnswer::Parse(200, body + padding.substr(body.size()), kReceived).status,
              LastFetchStatus::Success);
    const FlagsAnswer tooBig = FlagsAnswer::Parse(200, body + padding, kReceived);
    EXPECT_EQ(tooBig.status, LastFetchStatus::Failure);
    EXPECT_EQ(tooBig.failureReason, FetchFailureReason::Error);
}

TEST(FlagsAnswer, IsoTimeCheckerRejectsNearMisses) {
    // A fraction has one to nine digits: .5 and .123456789 pass, a bare dot and ten digits do not.
    // The whole text must match, so a trailing space or second Z is refused.
    for (const char* good : {"2030-01-01T00:00:00Z", "2030-01-01T00:00:00.5Z",
                             "2030-01-01T00:00:00.123456789Z", "2030-01-01T00:00:00-05:30"})
        EXPECT_TRUE(IsIsoTime(good)) << good;
    for (const char* bad : {"2030-01-01T00:00:00.Z", "2030-01-01T00:00:00.1234567890Z",
                            "2030-01-01T00:00:00+0530", "2030-01-01T00:00:00ZZ", "2030-1-01T00:00:00Z",
                            "2030-01-01T00:00Z", "x030-01-01T00:00:00Z", "2030-01-01T00:00:00+05:30 "})
        EXPECT_FALSE(IsIsoTime(bad)) << bad;
}

}  // namespace
}  // namespace lw
