#pragma once
// The game's one random source. Gameplay draws (tile variants, loot stats, spawn chances, rewards) all come
// from here, with fixed range conventions:
//   value()           a float in [0, 1], both ends included;
//   Range(float, float) a float in [min, max], both ends included;
//   Range(int, int)   an integer in [min, max), the upper end excluded (min when max <= min).
//
// The generator is a Mersenne Twister, whose output sequence is fixed by the C++ standard, and the mapping
// from its bits to ranges is our own: the distributions of the standard library differ between
// implementations, and a seeded run must play the same everywhere. The game itself never seeds it; the
// program does (--seed) when a run has to be reproducible.

#include <cstdint>
#include <random>

namespace lw {

class Random {
public:
    Random() = delete;

    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    // The integer range over wide bounds, for callers whose exclusive end is an inclusive one plus one and
    // may not fit an int.
    static int64_t RangeWide(int64_t min, int64_t max);

    // Reseeds the generator; from then on every draw is reproducible.
    static void InitState(uint32_t seed);
    // Whether the program seeded the generator (otherwise it starts from the system's entropy).
    static bool seeded();

    // 32 raw bits from the generator.
    static uint32_t NextUInt();

    // Maps 32 random bits onto [0, 1] so that both 0 and 1 can come out.
    static float ValueFromBits(uint32_t bits);
    // An integer uniform in [0, n) drawn from `gen` without modulo bias; 0 when n is 0.
    static uint64_t UniformBelow(std::mt19937& gen, uint64_t n);
};

}  // namespace lw
