#pragma once
// Measures of rendered and mixed sound shared by the audio tests.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace lw::audiotest {

inline float Peak(std::span<const float> s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

inline float Rms(std::span<const float> s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Upward zero crossings per second: the frequency of a plain tone.
inline float CrossingsPerSecond(std::span<const float> s, int rate) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0 ? 1 : 0;
    return static_cast<float>(n) * static_cast<float>(rate) / static_cast<float>(s.size());
}

// The left channel of interleaved stereo.
inline std::vector<float> Left(std::span<const float> stereo) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
    return out;
}

}  // namespace lw::audiotest
