/*
 * Formats a colour as hex text, two digits per channel.
 */
#include "util/ColorExtensions.h"

#include <cmath>

#include "engine/math/Vector.h"

namespace lw {

std::string ColorExtensions::Hex(Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(8);
    for (float channel : {color.r, color.g, color.b, color.a}) {
        // Clamping keeps both digit lookups in range; 0.5 gives 127.5, rounded to 128, written
        // "80".
        int byte = static_cast<int>(std::lround(Mathf::Clamp01(channel) * 255.0f));
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xF]);
    }
    return out;
}

}  // namespace lw
