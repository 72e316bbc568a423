/*
 * Makes sound from layer descriptions, one sample at a time. Start converts a layer's times to
 * samples and resets the state; Mix then runs each sample through oscillator, low-pass, high-pass
 * and envelope and adds it to the caller's buffer. One position counter drives the envelope and
 * the control updates, and it runs on between Mix calls, so a sound can be made in blocks of
 * varying size. Render plays each layer through a fresh voice into one buffer.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Smooths the jump of a saw or square at a period's edge (a polynomial band-limited step), which keeps
// high notes from folding back into whistles.
float Blep(float t, float dt) {
    // `t` is the phase and `dt` its step per sample. The result is -1 just after the edge and
    // nears +1 just before it, so a square that rises at phase 0 gives 1 - 1 = 0 there, halfway up
    // the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A xorshift generator: a state of 0 would stay 0 for good, so Start swaps a zero seed for another
// value.
uint32_t NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

void SynthVoice::Start(const SynthLayer& layer, float pitch, float sampleRate, uint32_t seed, float hold,
                       bool skipDelay) {
    layer_ = layer;
    rate_ = sampleRate;
    pitch_ = pitch;
    attack_ = std::max(0.0f, layer.attack * rate_);
    hold_ = std::max(0.0f, (hold >= 0 ? hold : layer.hold) * rate_);
    // At least one sample, because Envelope divides by it.
    decay_ = std::max(1.0f, layer.decay * rate_);
    delaySamples_ = skipDelay ? 0 : static_cast<int64_t>(layer.delay * rate_);
    envelopeSamples_ = static_cast<int64_t>(attack_ + hold_ + decay_);
    pos_ = -delaySamples_;
    releaseAt_ = -1;
    releaseLevel_ = 0;
    // Zero makes the first sounding sample call UpdateControls, which sets the phase step, duty
    // and filter values before they are used.
    controlLeft_ = 0;
    phase_ = 0;
    noise_ = seed ? seed : 0x9E3779B9u;
    noiseValue_ = 0;
    ic1_ = ic2_ = 0;
    hpState_ = 0;
    lowpassOn_ = layer.lowpass > 0;
    hpCoef_ = layer.highpass > 0 ? std::exp(-kTwoPi * layer.highpass / rate_) : 0;
    active_ = true;
}

void SynthVoice::Release() {
    if (!active_ || releaseAt_ >= 0) return;
    const int64_t at = std::max<int64_t>(pos_, 0);
    if (at >= static_cast<int64_t>(attack_ + hold_)) return;  // already decaying
    // Read before releaseAt_ is set; otherwise Envelope would take its release branch and return
    // the old releaseLevel_. Decaying from the current level avoids a jump when a note ends during
    // its attack.
    releaseLevel_ = Envelope();
    releaseAt_ = at;
    envelopeSamples_ = at + static_cast<int64_t>(decay_);
}

// A zero attack or hold fails its comparison, so neither is divided by. A punch of 0.5 starts the
// hold at 1.5 and fades to 1; the decay is squared, so halfway through it the level is 0.25.
float SynthVoice::Envelope() const {
    const float p = static_cast<float>(pos_);
    if (releaseAt_ >= 0 && pos_ >= releaseAt_) {
        const float x = (p - static_cast<float>(releaseAt_)) / decay_;
        return releaseLevel_ * (1 - x) * (1 - x);
    }
    if (p < attack_) return p / attack_;
    if (p < attack_ + hold_) return 1 + layer_.punch * (1 - (p - attack_) / hold_);
    const float x = std::min(1.0f, (p - attack_ - hold_) / decay_);
    return (1 - x) * (1 - x);
}

void SynthVoice::UpdateControls() {
    const float t = static_cast<float>(pos_) / rate_;
    // The acceleration term is the integral of a steadily growing slide. A slide of -24 alone
    // gives -12 semitones after half a second, which halves the frequency.
    float semitones = layer_.slide * t + 0.5f * layer_.slideAccel * t * t;
    if (layer_.jumpTime > 0 && t >= layer_.jumpTime) semitones += layer_.jump;
    if (layer_.vibratoDepth > 0) semitones += layer_.vibratoDepth * std::sin(kTwoPi * layer_.vibratoRate * t);
    const float frequency = layer_.frequency * pitch_ * std::exp2(semitones / 12.0f);
    step_ = std::clamp(frequency, 1.0f, 0.49f * rate_) / rate_;
    duty_ = std::clamp(layer_.duty + layer_.dutySweep * t, 0.05f, 0.95f);
    if (lowpassOn_) {
        // Stays below half the sample rate, where the tangent below would shoot up. The corner
        // follows the pitch, but its sweep does not.
        const float corner =
            std::clamp(layer_.lowpass * pitch_ + layer_.lowpassSweep * t, 30.0f, 0.45f * rate_);
        lpG_ = std::tan(kTwoPi * 0.5f * corner / rate_);
        lpK_ = 2 - 2 * layer_.resonance;
        lpA1_ = 1 / (1 + lpG_ * (lpG_ + lpK_));
        lpA2_ = lpG_ * lpA1_;
        lpA3_ = lpG_ * lpA2_;
    }
}

float SynthVoice::Oscillator() {
    float y = 0;
    switch (layer_.wave) {
        case Waveform::Square: {
            y = phase_ < duty_ ? 1.0f : -1.0f;
            y += Blep(phase_, step_);
            // The phase counted from the falling edge: with duty 0.25 and phase 0.3 it is 1.05,
            // which wraps to 0.05.
            float falling = phase_ + 1 - duty_;
            if (falling >= 1) falling -= 1;
            y -= Blep(falling, step_);
            break;
        }
        case Waveform::Saw:
            y = 2 * phase_ - 1 - Blep(phase_, step_);
            break;
        case Waveform::Triangle:
            y = 1 - 4 * std::fabs(phase_ - 0.5f);
            break;
        case Waveform::Sine:
            y = std::sin(kTwoPi * phase_);
            break;
        case Waveform::Noise:
            y = noiseValue_;
            break;
    }
    phase_ += step_;
    if (phase_ >= 1) {
        phase_ -= std::floor(phase_);
        // Noise takes a new value once per period, so frequency sets its grain. The top 24 bits
        // are scaled to -1 up to just below 1.
        if (layer_.wave == Waveform::Noise)
            noiseValue_ = static_cast<float>(NextNoise(noise_) >> 8) / 8388608.0f - 1.0f;
    }
    return y;
}

bool SynthVoice::Mix(float* out, int count, float gain) {
    if (!active_) return false;
    const float level = layer_.volume * gain;
    for (int i = 0; i < count; ++i) {
        if (pos_ < 0) {
            ++pos_;
            continue;
        }
        // Samples past the end are left as they were, so other voices in the buffer are kept.
        if (pos_ >= envelopeSamples_) {
            active_ = false;
            return false;
        }
        if (controlLeft_-- <= 0) {
            UpdateControls();
            controlLeft_ = kControlBlock - 1;
        }
        float y = Oscillator();
        if (lowpassOn_) {
            const float v3 = y - ic2_;
            const float v1 = lpA1_ * ic1_ + lpA2_ * v3;
            const float v2 = ic2_ + lpA2_ * ic1_ + lpA3_ * v3;
            ic1_ = 2 * v1 - ic1_;
            ic2_ = 2 * v2 - ic2_;
            y = v2;
        }
        if (hpCoef_ > 0) {
            // Tracks the slow part of the signal; subtracting it leaves the highs.
            hpState_ = y * (1 - hpCoef_) + hpState_ * hpCoef_;
            y -= hpState_;
        }
        out[i] += y * Envelope() * level;
        ++pos_;
    }
    return true;
}

namespace Synth {

float Length(std::span<const SynthLayer> layers) {
    float length = 0;
    for (const SynthLayer& layer : layers) length = std::max(length, layer.length());
    return length;
}

std::vector<float> Render(std::span<const SynthLayer> layers, float pitch, int sampleRate, uint32_t seed) {
    // Rounding up and adding one leaves room for the tail; an empty stack gives one silent sample.
    std::vector<float> samples(static_cast<size_t>(std::ceil(Length(layers) * sampleRate)) + 1, 0.0f);
    uint32_t layerSeed = seed;
    for (const SynthLayer& layer : layers) {
        SynthVoice voice;
        // The seed steps on per layer, so stacked noise layers differ while the same seed repeats
        // the same clip.
        voice.Start(layer, pitch, static_cast<float>(sampleRate), layerSeed = layerSeed * 747796405u + 1);
        voice.Mix(samples.data(), static_cast<int>(samples.size()), 1.0f);
    }
    return samples;
}

}  // namespace Synth

}  // namespace lw
