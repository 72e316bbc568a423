// Feeds arbitrary bytes to the flags-answer reader as what a server sent: the first two bytes pick the
// HTTP status, the rest is the body. Whatever arrives, the reader must not crash and must keep its
// promises: the status alone decides invalid and throttled, only a 200 succeeds, and every time it
// hands on (they reach the debug log) is a well-formed ISO time.
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//       fuzz/fuzz_flags.cpp src/services/FlagsAnswer.cpp -o fuzz_flags

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/FlagsAnswer.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// Mostly the statuses that mean something, sometimes any number at all.
int StatusFrom(uint8_t pick, uint8_t extra) {
    static constexpr int kStatuses[] = {200, 200, 200, 429, 429, 400, 0, 500, 503, 204, 302, 404};
    constexpr size_t kCount = sizeof kStatuses / sizeof kStatuses[0];
    if (pick < 240) return kStatuses[pick % kCount];
    return (pick - 240) * 256 + extra - 100;  // -100 .. 3995
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int status = StatusFrom(data[0], data[1]);
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto received = std::chrono::system_clock::time_point(std::chrono::seconds(1714566600));

    const lw::FlagsAnswer answer = lw::FlagsAnswer::Parse(status, body, received);

    if (answer.status == lw::LastFetchStatus::Success) {
        Check(status == 200);
        Check(lw::IsIsoTime(answer.fetchTime));
    } else {
        Check(answer.status == lw::LastFetchStatus::Failure);
        Check(answer.values.empty());
        Check((answer.failureReason == lw::FetchFailureReason::Invalid) == (status == 400));
        Check((answer.failureReason == lw::FetchFailureReason::Throttled) == (status == 429));
        if (status == 429) Check(lw::IsIsoTime(answer.throttledEndTime));
    }
    return 0;
}
