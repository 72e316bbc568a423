#pragma once
// The easing curves that designers pick for value animations (EasingsHelper::EaseValue).

#include <array>

#include "util/Enum.h"

namespace lw {

enum class EaseType { easeNone = 0, easeInOutSine = 1, easeOutBounce = 2, easeOutElastic = 3 };

template <>
struct EnumValues<EaseType> {
    static constexpr std::array values{EaseType::easeNone, EaseType::easeInOutSine, EaseType::easeOutBounce,
                                       EaseType::easeOutElastic};
};

}  // namespace lw
