#pragma once
// Float draws and chance rolls on the game's random source; every range includes both ends.

#include "engine/math/Vector.h"
#include "util/Random.h"

namespace lw {

struct FloatExtensions {
    FloatExtensions() = delete;

    // 0 to `num`.
    static float GetRandom(float num) { return Random::Range(0.0f, num); }
    // -`num` to `num`.
    static float GetRandomSign(float num) { return Random::Range(-num, num); }
    // True with probability `num`.
    static bool Chance(float num) { return Random::value() < num; }
    static bool Bool(float num) { return num > 0.5f; }
    // +1 with probability `probability` (clamped to [0, 1]), otherwise -1.
    static int ProbabilitySign(float probability) {
        return Random::Range(0.0f, 1.0f) < Mathf::Clamp01(probability) ? 1 : -1;
    }
};

}  // namespace lw
