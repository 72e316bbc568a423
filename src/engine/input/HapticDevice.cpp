/*
 * Maps each haptic kind to its enumerator's name for display; a value outside the five cases, such
 * as one cast from an integer, gives "Unknown".
 */
#include "engine/input/HapticDevice.h"

namespace lw {

const char* ToString(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::Light:
            return "Light";
        case HapticType::Heavy:
            return "Heavy";
        case HapticType::Success:
            return "Success";
        case HapticType::Failure:
            return "Failure";
    }
    return "Unknown";
}

}  // namespace lw
