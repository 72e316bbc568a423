#include "util/Random.h"

namespace lw {

namespace {
struct GlobalGenerator {
    std::mt19937 gen{std::random_device{}()};
    bool seeded = false;
};
GlobalGenerator& Global() {
    static GlobalGenerator g;
    return g;
}
}  // namespace

float Random::ValueFromBits(uint32_t bits) {
    // 24 bits: every step is exactly representable as a float, and the largest maps to 1 itself.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(static_cast<double>(bits >> 8) / kMax);
}

uint64_t Random::UniformBelow(std::mt19937& gen, uint64_t n) {
    if (n == 0) return 0;
    auto draw = [&gen, n]() -> uint64_t {
        if (n <= (uint64_t{1} << 32)) return gen();
        return (uint64_t{gen()} << 32) | gen();
    };
    const uint64_t space = n <= (uint64_t{1} << 32) ? (uint64_t{1} << 32) : 0;  // 0 stands for 2^64
    // Draws below `threshold` would make the low residues more likely; throw them away.
    const uint64_t threshold = space ? space % n : (0 - n) % n;
    for (;;) {
        uint64_t r = draw();
        if (r >= threshold) return r % n;
    }
}

float Random::value() {
    return ValueFromBits(NextUInt());
}

float Random::Range(float min, float max) {
    float t = value();
    // Written as a blend so that t == 0 and t == 1 give min and max exactly.
    return min * (1 - t) + max * t;
}

int Random::Range(int min, int max) {
    return static_cast<int>(RangeWide(min, max));
}

int64_t Random::RangeWide(int64_t min, int64_t max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
    return static_cast<int64_t>(static_cast<uint64_t>(min) + UniformBelow(Global().gen, span));
}

void Random::InitState(uint32_t seed) {
    Global().gen.seed(seed);
    Global().seeded = true;
}

bool Random::seeded() {
    return Global().seeded;
}

uint32_t Random::NextUInt() {
    return static_cast<uint32_t>(Global().gen());
}

}  // namespace lw
