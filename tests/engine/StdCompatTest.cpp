// Our own floating charconv stands in for the standard one in the browser build; here, where the standard
// one exists, it must write exactly the same text and read numbers the same way.

#include "engine/core/StdCompat.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace lw {
namespace {

// Gives the reference text. With no format the standard picks the shortest text that reads back as
// the same value, in fixed or scientific style. to_chars writes no terminating null, so the string
// is built from the range up to r.ptr.
template <class T>
std::string Std(T v, std::chars_format* format = nullptr) {
    char buffer[128];
    auto r = format ? std::to_chars(buffer, buffer + sizeof buffer, v, *format)
                    : std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// Takes the same path as Std but through the fallback, so the two strings can be compared
// directly. The error code is checked here because a failed conversion leaves no usable text.
template <class T>
std::string Ours(T v, std::chars_format* format = nullptr) {
    char buffer[128];
    auto r = format ? fallback::to_chars(buffer, buffer + sizeof buffer, v, *format)
                    : fallback::to_chars(buffer, buffer + sizeof buffer, v);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buffer, r.ptr);
}

TEST(StdCompat, FloatingToCharsWritesWhatTheStandardWrites) {
    // Covers signed zero, the limits of the type, a value that needs 17 digits, and the points
    // where the style changes. 120000 stays fixed because "120000" is shorter than "1.2e+05",
    // while 1e-4 turns into "1e-04", which is shorter than "0.0001".
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              -2.5,
                              120000.0,
                              1e15,
                              1e16,
                              1e21,
                              1.5e-5,
                              1e-5,
                              1e-4,
                              0.001,
                              123.456,
                              1e300,
                              5e-324,
                              3.0e-7,
                              1234567,
                              0.30000000000000004,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min()};
    for (double d : doubles) EXPECT_EQ(Ours(d), Std(d)) << d;
    // Floats need their own shortest digits: 0.1f must give "0.1", not the longer text of the same
    // value widened to double.
    const float floats[] = {0.0f,   0.1f, 7.038531e-26f, 1e10f, 16777216.0f, 3.4028235e38f, 1.17549435e-38f,
                            1e-45f, 0.3f, 42.0f,         -1.25f};
    for (float f : floats) EXPECT_EQ(Ours(f), Std(f)) << f;

    // And a spread of random bit patterns, every style.
    std::mt19937_64 random(17);
    std::chars_format fixed = std::chars_format::fixed, scientific = std::chars_format::scientific;
    for (int i = 0; i < 4000; ++i) {
        double d = std::bit_cast<double>(random());
        float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // A pattern with all exponent bits set is an infinity or a NaN; the round is skipped if
        // either number is one.
        if (!std::isfinite(d) || !std::isfinite(f)) continue;
        ASSERT_EQ(Ours(d), Std(d));
        ASSERT_EQ(Ours(f), Std(f));
        ASSERT_EQ(Ours(f, &scientific), Std(f, &scientific));
        // Fixed style is limited to middling sizes because a number near 1e300 would need about
        // 300 digits, more than the 128 characters of the buffers.
        if (std::fabs(d) < 1e30 && std::fabs(d) > 1e-30) ASSERT_EQ(Ours(d, &fixed), Std(d, &fixed));
    }
}

TEST(StdCompat, FloatingToCharsSaysWhenTheBufferIsTooSmall) {
    char buffer[4];
    auto r = fallback::to_chars(buffer, buffer + sizeof buffer, 3.14159);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
}

TEST(StdCompat, FloatingFromCharsReadsWhatTheStandardReads) {
    struct Case {
        const char* text;
        bool ok;
        size_t used;  // characters taken
    };
    // "1e400" has the form of a number but overflows a double, so it fails. A leading plus or
    // space is refused, and "0x10" stops after the zero because the default format knows no hex
    // prefix.
    const Case cases[] = {{"0.1", true, 3}, {"-2.5e3", true, 6}, {"1e400", false, 5}, {"+1", false, 0},
                          {" 1", false, 0}, {"abc", false, 0},   {"0x10", true, 1},   {"7.5kg", true, 3},
                          {"-0", true, 2},  {"inf", true, 3},    {"", false, 0}};
    for (const Case& c : cases) {
        const char* end = c.text + std::char_traits<char>::length(c.text);
        double ours = -1, theirs = -1;
        auto a = fallback::from_chars(c.text, end, ours);
        auto b = std::from_chars(c.text, end, theirs);
        EXPECT_EQ(a.ec == std::errc{}, c.ok) << c.text;
        EXPECT_EQ(a.ec == std::errc{}, b.ec == std::errc{}) << c.text;
        if (c.ok) {
            EXPECT_EQ(static_cast<size_t>(a.ptr - c.text), c.used) << c.text;
            EXPECT_EQ(a.ptr, b.ptr) << c.text;
            EXPECT_EQ(ours, theirs) << c.text;
        }
    }
    float f = 0;
    const char* text = "7.038531e-26";
    // The text is 12 characters long. It is read as a float directly, since reading a double and
    // narrowing it can round twice and land on a neighbouring float.
    ASSERT_EQ(fallback::from_chars(text, text + 12, f).ec, std::errc{});
    EXPECT_EQ(f, 7.038531e-26f);
}

}  // namespace
}  // namespace lw
