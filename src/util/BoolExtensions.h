#pragma once
// Coin flips and chance rolls on the game's random source.

#include "util/Random.h"

namespace lw {

struct BoolExtensions {
    BoolExtensions() = delete;

    // An even coin flip.
    static bool GetRandom() { return Random::value() > 0.5f; }
    // True with probability `chance`: never for 0, and for 1 always but on a draw of exactly 1.
    static bool GetRandom(float chance) { return Random::value() < chance; }
    static int Int(bool b) { return b ? 1 : 0; }
};

}  // namespace lw
