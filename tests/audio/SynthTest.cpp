/*
 * Renders synth layers into plain buffers and judges them by measurement: length, loudness, zero
 * crossings for pitch and sample-to-sample change for brightness. Tone gives them a common
 * envelope, and each test alters just the fields it is about. Most go through Synth::Render, which
 * returns a whole sound at once; the release test drives a voice block by block, because it has to
 * let go midway.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioTestSupport.h"

namespace lw {
namespace {

using namespace audiotest;

// Attack, hold and decay add up to 0.31 s, the length the first test expects.
SynthLayer Tone(Waveform wave, float frequency) {
    SynthLayer l;
    l.wave = wave;
    l.frequency = frequency;
    l.attack = 0.01f;
    l.hold = 0.2f;
    l.decay = 0.1f;
    l.volume = 0.8f;
    return l;
}

TEST(SynthTest, EveryWaveRendersAnAudibleUnclippedSignalOfTheLayersLength) {
    struct Case {
        Waveform wave;
        float minRms;
    };
    const Case cases[] = {{Waveform::Square, 0.3f},
                          {Waveform::Saw, 0.2f},
                          {Waveform::Triangle, 0.2f},
                          {Waveform::Sine, 0.2f},
                          {Waveform::Noise, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wave));
        SynthLayer layer = Tone(c.wave, c.wave == Waveform::Noise ? 6000.0f : 330.0f);
        std::vector<float> s = Synth::Render(std::span(&layer, 1));
        EXPECT_EQ(s.size(), static_cast<size_t>(std::ceil(0.31f * Synth::kSampleRate)) + 1);
        EXPECT_LE(Peak(s), 1.0f);
        // The held part is loud; the very end has decayed to silence.
        const size_t holdStart = static_cast<size_t>(0.01f * Synth::kSampleRate);
        // The 4000 samples after the attack stay within the 0.2 s hold, 8820 samples at 44.1 kHz.
        EXPECT_GT(Rms(std::span(s).subspan(holdStart, 4000)), c.minRms);
        EXPECT_LT(Peak(std::span(s).last(20)), 0.01f);
    }
}

TEST(SynthTest, PitchAndSlidesMoveTheFrequency) {
    SynthLayer sine = Tone(Waveform::Sine, 440);
    // Without an attack the steady hold starts at sample 0 and fills the whole second that is
    // counted.
    sine.attack = 0;
    sine.hold = 1;
    // Returns a view into its argument, so use it only within the expression that renders the
    // sound; a stored span would dangle.
    const auto hold = [](const std::vector<float>& s) { return std::span(s).subspan(0, Synth::kSampleRate); };
    EXPECT_NEAR(CrossingsPerSecond(hold(Synth::Render(std::span(&sine, 1))), Synth::kSampleRate), 440, 3);
    EXPECT_NEAR(CrossingsPerSecond(hold(Synth::Render(std::span(&sine, 1), 2.0f)), Synth::kSampleRate), 880,
                3);
    // Twelve semitones a second: an octave up over the second, so the second half is higher than the first.
    sine.slide = 12;
    std::vector<float> s = Synth::Render(std::span(&sine, 1));
    const float first = CrossingsPerSecond(std::span(s).subspan(0, 22050), Synth::kSampleRate);
    const float second = CrossingsPerSecond(std::span(s).subspan(22050, 22050), Synth::kSampleRate);
    // The middle of the first half is 0.25 s in, about 523 Hz. The second half centres on 0.75 s,
    // about 740 Hz, a ratio of 1.41 against the 1.3 asked for.
    EXPECT_NEAR(first, 440 * std::exp2(0.25f / 1.0f), 25);  // about a quarter second's worth of octave
    EXPECT_GT(second, first * 1.3f);
}

TEST(SynthTest, DelayedLayersStartLateAndLowPassTakesTheEdgeOff) {
    SynthLayer late = Tone(Waveform::Square, 220);
    late.delay = 0.1f;
    std::vector<float> s = Synth::Render(std::span(&late, 1));
    EXPECT_EQ(Peak(std::span(s).first(4410)), 0.0f);
    // 600 samples past the delay is beyond the 10 ms attack, 441 samples.
    EXPECT_GT(Peak(std::span(s).subspan(4410 + 600, 2000)), 0.3f);

    // Sample-to-sample differences measure the high frequencies: a 400 Hz low-pass on noise cuts them hard.
    const auto edge = [](const std::vector<float>& v) {
        double sum = 0;
        for (size_t i = 1; i < v.size(); ++i) sum += std::fabs(v[i] - v[i - 1]);
        return sum;
    };
    SynthLayer noise = Tone(Waveform::Noise, 8000);
    SynthLayer dark = noise;
    dark.lowpass = 400;
    EXPECT_LT(edge(Synth::Render(std::span(&dark, 1))), 0.2 * edge(Synth::Render(std::span(&noise, 1))));
}

TEST(SynthTest, TheSameSeedRendersTheSameSoundAndAnotherSeedOtherNoise) {
    SynthLayer noise = Tone(Waveform::Noise, 5000);
    // Compared sample for sample, so no random state may carry over from one render to the next.
    EXPECT_EQ(Synth::Render(std::span(&noise, 1), 1, Synth::kSampleRate, 7),
              Synth::Render(std::span(&noise, 1), 1, Synth::kSampleRate, 7));
    EXPECT_NE(Synth::Render(std::span(&noise, 1), 1, Synth::kSampleRate, 7),
              Synth::Render(std::span(&noise, 1), 1, Synth::kSampleRate, 8));
}

TEST(SynthTest, AReleasedVoiceDecaysFromWhereItWas) {
    SynthLayer layer = Tone(Waveform::Square, 200);
    // Far longer than the buffer, so only Release can end this voice.
    layer.hold = 5;
    layer.decay = 0.05f;
    SynthVoice voice;
    voice.Start(layer, 1, 44100, 1);
    std::vector<float> out(44100, 0.0f);
    voice.Mix(out.data(), 4410, 1);
    voice.Release();
    // 2205 samples are exactly the 50 ms decay: the voice still counts as active after this block,
    // and the next one finishes it.
    EXPECT_TRUE(voice.Mix(out.data() + 4410, 2205, 1));
    EXPECT_FALSE(voice.Mix(out.data() + 6615, 4410, 1));  // over within the 50 ms decay
    EXPECT_FALSE(voice.active());
    // Just after the release the level is still near the held 0.8, so it did not jump down.
    EXPECT_GT(Peak(std::span(out).subspan(4410, 200)), 0.5f);
    EXPECT_EQ(Peak(std::span(out).subspan(6615 + 50)), 0.0f);
}

}  // namespace
}  // namespace lw
