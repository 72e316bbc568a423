/*
 * Supplies shuffle seeds from the seeded game source, or else from the clock folded to 32 bits.
 */
#include "util/Extensions.h"

#include <chrono>

namespace lw {

uint32_t Extensions::ShuffleSeed() {
    if (Random::seeded()) return Random::NextUInt();
    auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

}  // namespace lw
