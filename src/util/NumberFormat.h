#pragma once
// Numbers as the interface writes them.

#include <cstdio>
#include <string>

namespace lw {

// A float with up to seven significant digits and no trailing zeros: 4.0 reads 4, 2.5 reads 2.5, and a
// dodge of 0.15 x 100 reads 15 even though it is not exactly 15 in floats.
inline std::string GeneralNumber(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

}  // namespace lw
