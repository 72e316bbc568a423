#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace lw {

AudioClip::AudioClip(std::string clipName, std::vector<float> clipSamples)
    : name(std::move(clipName)), samples(std::move(clipSamples)) {
    blockPeaks.assign((samples.size() + kBlock - 1) / kBlock, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i) {
        float& block = blockPeaks[i / kBlock];
        block = std::max(block, std::fabs(samples[i]));
    }
    for (float p : blockPeaks) peak = std::max(peak, p);
}

float AudioClip::LoudnessAt(double position) const {
    if (position < 0) position = 0;
    const size_t block = static_cast<size_t>(position) / kBlock;
    if (block >= blockPeaks.size()) return 0;
    // The rest of the sound can still swell (a delayed layer): take the loudest block still to come, up
    // to a few blocks ahead, so that a copy is not judged by a quiet gap.
    float loudest = 0;
    for (size_t b = block; b < std::min(blockPeaks.size(), block + 8); ++b)
        loudest = std::max(loudest, blockPeaks[b]);
    return loudest;
}

}  // namespace lw
