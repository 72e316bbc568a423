/*
 * Turns a tween's progress into its eased value with one closed formula per curve, and translates
 * between curves and their names. Evaluate settles both ends first, so the formulas run only for
 * progress strictly between 0 and 1. The power and bounce curves are built from small helpers,
 * while the others are written out in the switch. Nothing is stored between calls, but the name
 * table must stay in step with the enum, because both lookups use the enum's number as the index.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/math/Vector.h"

namespace lw {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Progress is multiplied by 10 before this factor, so one swing of the sine takes 0.3 of the
// progress; the in-out form multiplies by 20 and swings once per 0.225.
constexpr float kElastic = 2 * Mathf::PI / 3;
constexpr float kElasticInOut = 2 * Mathf::PI / 4.5f;

// Four parabolas joined end to end: each branch moves x to the middle of its own arc and adds that
// arc's lowest value. For x = 0.5 the second branch gives 7.5625 * (0.5 - 0.5455)^2 + 0.75, about
// 0.7656.
float OutBounce(float x) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (x < 1 / d) return n * x * x;
    if (x < 2 / d) return x -= 1.5f / d, n * x * x + 0.75f;
    if (x < 2.5f / d) return x -= 2.25f / d, n * x * x + 0.9375f;
    return x -= 2.625f / d, n * x * x + 0.984375f;
}

// Multiplying in a loop keeps the sign of a negative base for odd n, which the Back curves need
// when they cube x - 1.
float Pow(float x, int n) {
    float r = 1;
    while (n-- > 0) r *= x;
    return r;
}

// Power curves share one shape: x^n in, its mirror out, the two halves joined for in-out.
float PowerIn(float x, int n) {
    return Pow(x, n);
}
float PowerOut(float x, int n) {
    return 1 - Pow(1 - x, n);
}
float PowerInOut(float x, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5: for n = 3, 4 * 0.5^3 = 0.5 and 1 - 1^3 / 2
    // = 0.5.
    return x < 0.5f ? Pow(2, n - 1) * Pow(x, n) : 1 - Pow(-2 * x + 2, n) / 2;
}

// Must follow the order of the enum. A missing entry would still compile, shifting the later names
// and leaving an empty one at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::kCount)> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float x) {
    // Some formulas miss the ends, such as InExpo, which would give 2^-10 at 0, so the ends are
    // answered here.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InSine:
            return 1 - std::cos(x * Mathf::PI / 2);
        case Ease::OutSine:
            return std::sin(x * Mathf::PI / 2);
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * x) - 1) / 2;
        case Ease::InQuad:
            return PowerIn(x, 2);
        case Ease::OutQuad:
            return PowerOut(x, 2);
        case Ease::InOutQuad:
            return PowerInOut(x, 2);
        case Ease::InCubic:
            return PowerIn(x, 3);
        case Ease::OutCubic:
            return PowerOut(x, 3);
        case Ease::InOutCubic:
            return PowerInOut(x, 3);
        case Ease::InQuart:
            return PowerIn(x, 4);
        case Ease::OutQuart:
            return PowerOut(x, 4);
        case Ease::InOutQuart:
            return PowerInOut(x, 4);
        case Ease::InQuint:
            return PowerIn(x, 5);
        case Ease::OutQuint:
            return PowerOut(x, 5);
        case Ease::InOutQuint:
            return PowerInOut(x, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * x - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * x);
        case Ease::InOutExpo:
            return x < 0.5f ? std::pow(2.0f, 20 * x - 10) / 2 : (2 - std::pow(2.0f, -20 * x + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - x * x);
        case Ease::OutCirc:
            return std::sqrt(1 - (x - 1) * (x - 1));
        case Ease::InOutCirc:
            return x < 0.5f ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                            : (std::sqrt(1 - (-2 * x + 2) * (-2 * x + 2)) + 1) / 2;
        case Ease::InBack:
            return (kBack + 1) * x * x * x - kBack * x * x;
        // Rises to about 1.1 near x = 0.58, then settles back to 1.
        case Ease::OutBack:
            return 1 + (kBack + 1) * Pow(x - 1, 3) + kBack * Pow(x - 1, 2);
        case Ease::InOutBack:
            return x < 0.5f ? (4 * x * x * ((kBackInOut + 1) * 2 * x - kBackInOut)) / 2
                            : (Pow(2 * x - 2, 2) * ((kBackInOut + 1) * (x * 2 - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * x - 10) * std::sin((x * 10 - 10.75f) * kElastic);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * x) * std::sin((x * 10 - 0.75f) * kElastic) + 1;
        case Ease::InOutElastic:
            return x < 0.5f
                       ? -(std::pow(2.0f, 20 * x - 10) * std::sin((20 * x - 11.125f) * kElasticInOut)) / 2
                       : (std::pow(2.0f, -20 * x + 10) * std::sin((20 * x - 11.125f) * kElasticInOut)) / 2 +
                             1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - x);
        case Ease::OutBounce:
            return OutBounce(x);
        case Ease::InOutBounce:
            // Each half is a full bounce at half size, the first one mirrored: x = 0.25 gives (1 -
            // 0.7656) / 2, about 0.117.
            return x < 0.5f ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2;
        case Ease::kCount:
            break;
    }
    // Reached by kCount or a number outside the enum, which behave as Linear.
    return x;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// Needs an exact match, case included; `out` keeps its value when there is none.
bool TryParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace lw
