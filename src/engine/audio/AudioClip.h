#pragma once
// A rendered sound: mono samples at the mixer's rate, with the loudest sample of every short block, so
// the mixer can tell how loud a playing copy still is wherever it has got to.

#include <string>
#include <vector>

namespace lw {

struct AudioClip {
    static constexpr int kBlock = 256;

    std::string name;
    std::vector<float> samples;
    std::vector<float> blockPeaks;  // one per kBlock samples
    float peak = 0;

    // Takes `samples` and measures them.
    AudioClip(std::string name, std::vector<float> samples);
    // How loud the sound still is at `position`: the loudest sample of its block and the seven after it
    // (about 46 ms at 44.1 kHz, so a short gap before a later layer does not count as quiet); 0 past the end.
    float LoudnessAt(double position) const;
    double seconds(int sampleRate) const { return static_cast<double>(samples.size()) / sampleRate; }
};

}  // namespace lw
