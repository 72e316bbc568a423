#pragma once
// The synthesizer that makes every sound of the game from SynthLayer descriptions, in the manner of the
// classic retro effect generators. A SynthVoice plays one layer sample by sample (music notes play live
// on the audio thread); Synth::Render turns a stack of layers into a finished mono clip (effects are
// rendered once, when the sound starts up).
//
// Pitch, duty and filter move at a control rate of one update per kControlBlock samples, which keeps a
// voice to a few arithmetic operations a sample. Noise comes from the voice's own seed, never from the
// game's random source, so a game plays the same with or without sound.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/SynthLayer.h"

namespace lw {

class SynthVoice {
public:
    static constexpr int kControlBlock = 32;

    // Starts `layer` with every frequency times `pitch`. A `hold` of 0 or more replaces the layer's own
    // hold (a note held for its length in the score); the layer's delay is left out when `skipDelay`.
    void Start(const SynthLayer& layer, float pitch, float sampleRate, uint32_t seed, float hold = -1,
               bool skipDelay = false);
    // Adds the next `count` samples, times `gain`, to `out`. Returns false once the voice has ended.
    bool Mix(float* out, int count, float gain);
    // Lets the voice go into its decay now (a note's end).
    void Release();
    bool active() const { return active_; }
    // Samples from the start (its delay included) to the end of the decay.
    int64_t lengthSamples() const { return delaySamples_ + envelopeSamples_; }

private:
    void UpdateControls();
    float Envelope() const;
    float Oscillator();

    SynthLayer layer_;
    float rate_ = 44100;
    float pitch_ = 1;
    bool active_ = false;
    int64_t pos_ = 0;  // samples since the start of the envelope (negative while delayed)
    int64_t delaySamples_ = 0;
    int64_t envelopeSamples_ = 0;
    float attack_ = 0, hold_ = 0, decay_ = 0;  // in samples
    int64_t releaseAt_ = -1;                   // envelope position of an early release
    float releaseLevel_ = 0;
    int controlLeft_ = 0;
    float phase_ = 0, step_ = 0;  // oscillator phase in periods, and its step per sample
    float duty_ = 0.5f;
    float noiseValue_ = 0;
    uint32_t noise_ = 1;
    float lpG_ = 0, lpK_ = 2, lpA1_ = 1, lpA2_ = 0, lpA3_ = 0;  // low-pass state-variable filter
    float ic1_ = 0, ic2_ = 0;
    bool lowpassOn_ = false;
    float hpCoef_ = 0, hpState_ = 0;
};

namespace Synth {

constexpr int kSampleRate = 44100;

// Seconds from the start of the first layer to the end of the last.
float Length(std::span<const SynthLayer> layers);
// The layers mixed into one mono clip of Length(layers) seconds at `sampleRate`, every frequency times
// `pitch`.
std::vector<float> Render(std::span<const SynthLayer> layers, float pitch = 1, int sampleRate = kSampleRate,
                          uint32_t seed = 1);

}  // namespace Synth

}  // namespace lw
