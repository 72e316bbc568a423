#pragma once
// The sane range of a number in the save document. A stored value outside it (negative energy, coins at
// the bottom of int, a NaN experience) is brought to the nearest end when the document is read, and the
// reader reports it like a value of the wrong type: one warning, and the text as found is kept aside.

#include <limits>

namespace lw {

struct StoredRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();

    static constexpr StoredRange AtLeast(double low) {
        return {low, std::numeric_limits<double>::infinity()};
    }
    static constexpr StoredRange Between(double low, double high) { return {low, high}; }
};

}  // namespace lw
