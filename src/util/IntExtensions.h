#pragma once
// Integer draws whose ends are both included, written over the exclusive integer range.

#include <cstdint>

#include "util/Random.h"

namespace lw {

struct IntExtensions {
    IntExtensions() = delete;

    // 0 to `num`, both included (0 when num < 0).
    static int GetRandom(int num) { return static_cast<int>(Random::RangeWide(0, int64_t{num} + 1)); }
    // -`num` to `num`, both included.
    static int GetRandomSign(int num) {
        return static_cast<int>(Random::RangeWide(-int64_t{num}, int64_t{num} + 1));
    }
    static bool Bool(int num) { return num == 1; }
};

}  // namespace lw
