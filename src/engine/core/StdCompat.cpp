/*
 * Converts floating-point numbers to text and back using the C library's snprintf, strtof and
 * strtod. For writing, Format settles NaN, infinity and zero itself, takes other values' digits
 * from ShortestDigits, lays them out both ways and passes the chosen text to Put. For reading,
 * Parse first screens out forms that strtod would take but from_chars must refuse. The public
 * overloads pick the type and the style.
 */
#include "engine/core/StdCompat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace lw::fallback {

namespace {

// The shortest decimal digits that read back as `value` (positive, finite, not zero), and the decimal
// exponent of the first digit: value ~ 0.d1d2d3... x 10^(exponent + 1).
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    char buffer[64];
    // Adds one digit at a time until the text reads back as the same value. At max_digits10 (9 for
    // float, 17 for double) the round trip is guaranteed, so the last attempt is accepted without
    // relying on the comparison. For 0.1 the first try, "1e-01", already matches, giving digits
    // "1" and exponent -1.
    for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        T back = static_cast<T>(0);
        // Reading back in T itself matters: a float checked as a double would need more digits
        // than it has to.
        if constexpr (std::is_same_v<T, float>)
            back = std::strtof(buffer, nullptr);
        else
            back = std::strtod(buffer, nullptr);
        if (back == value || precision == std::numeric_limits<T>::max_digits10) break;
    }
    // buffer holds d.ddde[+-]xx
    const char* e = std::strchr(buffer, 'e');
    digits.clear();
    for (const char* c = buffer; c < e; ++c) {
        if (*c != '.') digits += *c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

// `value` in plain digits. A whole number too long for its shortest digits is written exactly, as the
// standard does (of texts equally short, the one nearest the value).
std::string Fixed(double value, const std::string& digits, int exponent) {
    // Digits "15" become 0.0015 with exponent -3, 1.5 with exponent 0, and 15 with exponent 1.
    std::string out;
    if (exponent < 0) {
        out = "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        // Large enough for the biggest double, which has 309 digits before the point.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    out = digits.substr(0, whole) + "." + digits.substr(whole);
    return out;
}

// The exponent has a sign and at least two digits: "15" with exponent -7 gives 1.5e-07.
std::string Scientific(const std::string& digits, int exponent) {
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + e;
}

// Text that does not fit is not written even in part, and no terminating zero is added.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

template <class T>
std::to_chars_result Format(char* first, char* last, T value, int style) {
    // style: 0 = shortest of the two, 1 = fixed, 2 = scientific
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    // Negative zero keeps its sign, because signbit sees it where a comparison with 0 would not.
    if (value == 0) return Put(first, last, sign + (style == 2 ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const std::string fixed = Fixed(static_cast<double>(std::fabs(value)), digits, exponent),
                      scientific = Scientific(digits, exponent);
    // 100000 becomes 1e+05, which is one character shorter; 10000 ties with 1e+04 and stays fixed.
    const std::string& chosen = style == 1   ? fixed
                                : style == 2 ? scientific
                                             : (scientific.size() < fixed.size() ? scientific : fixed);
    return Put(first, last, sign + chosen);
}

int StyleOf(std::chars_format format) {
    if (format == std::chars_format::fixed) return 1;
    if (format == std::chars_format::scientific) return 2;
    return 0;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    // strtod wants a terminated string and accepts more than from_chars does ('+', hex, spaces).
    std::string text(first, last);
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))
        return {first, std::errc::invalid_argument};
    // Cuts "0x10" down to "0", so the result is zero and parsing stops at the x. The | 0x20 folds
    // an upper-case X to lower case.
    const size_t digitsAt = text[0] == '-' ? 1 : 0;
    if (text.size() > digitsAt + 1 && text[digitsAt] == '0' && (text[digitsAt + 1] | 0x20) == 'x')
        text.resize(digitsAt + 1);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // look like a new one.
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // `end` points into the local copy, so its offset is carried over to the caller's buffer.
    const char* stop = first + (end - text.c_str());
    // Returning before the assignment leaves the caller's value unchanged on a range error.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

}  // namespace

std::to_chars_result to_chars(char* first, char* last, double value) {
    return Format(first, last, value, 0);
}
// Keeps the type as float, so 0.1f is written as 0.1 rather than with its extra digits as a
// double.
std::to_chars_result to_chars(char* first, char* last, float value) {
    return Format(first, last, value, 0);
}
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format) {
    return Format(first, last, value, StyleOf(format));
}
std::to_chars_result to_chars(char* first, char* last, float value, std::chars_format format) {
    return Format(first, last, value, StyleOf(format));
}
std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}
std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

}  // namespace lw::fallback
