#pragma once
// Easing curves: how a tween's progress maps to its value. The standard Penner set in the usual
// In/Out/InOut forms, plus Linear. Every curve starts at exactly 0 and ends at exactly 1; Back and
// Elastic overshoot in between.

#include <cstdint>
#include <string_view>

namespace lw {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    kCount
};

// What new tweens use unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of progress `t`; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

// The curve's name as written in the designer's data ("OutBack"), and back.
std::string_view EaseName(Ease ease);
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace lw
