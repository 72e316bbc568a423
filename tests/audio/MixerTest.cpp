#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/Synth.h"

namespace lw {
namespace {

using namespace audiotest;

constexpr int kRate = 8000;

// A 500 Hz square at `level` for `seconds`, falling linearly to nothing at its end.
std::shared_ptr<const AudioClip> Fading(float level, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const float fall = 1 - static_cast<float>(i) / static_cast<float>(s.size());
        s[i] = ((i / 8) % 2 ? level : -level) * fall;
    }
    return std::make_shared<const AudioClip>("clip", std::move(s));
}

std::vector<float> MixFor(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

enum Sound { kHit = 0, kHit2 = 1, kTap = 2, kLoud = 3 };

std::vector<MixerSound> Bank() {
    return {{Fading(0.5f, 1), SoundKind::Combat, 2},
            {Fading(0.5f, 1), SoundKind::Combat, 4},
            {Fading(0.3f, 1), SoundKind::Interface, 2},
            {Fading(1.0f, 2), SoundKind::Combat, 16}};
}

TEST(MixerTest, AnEffectsCopyCapDropsTheQuietestCopy) {
    AudioMixer mixer(Bank(), kRate);
    for (int i = 0; i < 4; ++i) mixer.Play(kHit, 1, 1);
    MixFor(mixer, 100);
    // Four equal plays at once: the two that came later were no louder than those playing, and made way.
    EXPECT_EQ(mixer.copiesOf(kHit), 2);
    EXPECT_EQ(mixer.stats().droppedForCopies, 2);
    // Half a second on, the playing copies have faded to half: a new copy is louder and one old one goes.
    MixFor(mixer, kRate / 2);
    mixer.Play(kHit, 1, 1);
    MixFor(mixer, 10);
    EXPECT_EQ(mixer.copiesOf(kHit), 2);
    EXPECT_EQ(mixer.stats().droppedForCopies, 3);
    // ... but a copy played at a tenth of the level is quieter than both and is the one dropped.
    mixer.Play(kHit, 0.1f, 1);
    MixFor(mixer, 10);
    EXPECT_EQ(mixer.stats().droppedForCopies, 4);
}

TEST(MixerTest, AKindsVoiceBudgetMakesTheQuietestWayAndLeavesOtherKindsAlone) {
    struct Case {
        const char* label;
        float gainOfFourth;
        int combatAfter;
        bool fourthPlays;
    };
    const Case cases[] = {{"a louder fourth replaces the quietest", 1.0f, 3, true},
                          {"a quieter fourth is dropped", 0.2f, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AudioMixer mixer(Bank(), kRate);
        mixer.SetVoiceBudget(SoundKind::Combat, 3);
        mixer.Play(kHit2, 0.9f, 1);
        mixer.Play(kHit2, 0.6f, 1);  // the quietest of the three
        mixer.Play(kHit, 0.8f, 1);
        MixFor(mixer, 10);
        ASSERT_EQ(mixer.voicesOf(SoundKind::Combat), 3);
        mixer.Play(kHit, c.gainOfFourth, 1);
        mixer.Play(kTap, 1, 1);  // the interface has its own budget
        MixFor(mixer, 10);
        EXPECT_EQ(mixer.voicesOf(SoundKind::Combat), c.combatAfter);
        EXPECT_EQ(mixer.copiesOf(kHit), c.fourthPlays ? 2 : 1);
        EXPECT_EQ(mixer.copiesOf(kHit2), c.fourthPlays ? 1 : 2);
        EXPECT_EQ(mixer.voicesOf(SoundKind::Interface), 1);
        EXPECT_EQ(mixer.stats().droppedForBudget, 1);
    }
}

TEST(MixerTest, ABusyMixNeverPassesTheLimitersThreshold) {
    AudioMixer mixer(Bank(), kRate);
    mixer.SetLimiter(0.9f, 0.2f);
    for (int i = 0; i < 16; ++i) mixer.Play(kLoud, 1, 1.0f + 0.01f * static_cast<float>(i));
    std::vector<float> out = Left(MixFor(mixer, kRate));
    EXPECT_LE(Peak(out), 0.9f);
    EXPECT_GT(Rms(out), 0.2f);  // turned down, not silenced
    EXPECT_GT(mixer.stats().limitedSamples, 0);
    // One quiet sound alone passes untouched once the limiter has let go.
    MixFor(mixer, 2 * kRate);
    const int64_t limited = mixer.stats().limitedSamples;
    mixer.Play(kTap, 1, 1);
    std::vector<float> quiet = Left(MixFor(mixer, 1000));
    EXPECT_EQ(mixer.stats().limitedSamples, limited);
    EXPECT_NEAR(Peak(quiet), 0.3f, 0.01f);
}

TEST(MixerTest, MuteSilencesSmoothlyAndPauseHoldsEverySoundWhereItWas) {
    AudioMixer mixer(Bank(), kRate);
    mixer.Play(kLoud, 0.5f, 1);
    EXPECT_GT(Peak(Left(MixFor(mixer, 400))), 0.4f);
    mixer.SetMuted(true);
    std::vector<float> fading = Left(MixFor(mixer, 400));
    // No click: the first muted samples still sound, and the level is zero once the 20 ms ramp is over.
    EXPECT_GT(std::fabs(fading[0]), 0.3f);
    EXPECT_EQ(Peak(std::span(fading).subspan(200)), 0.0f);
    mixer.SetMuted(false);
    EXPECT_GT(Peak(Left(MixFor(mixer, 400))), 0.3f);

    mixer.SetPaused(true);
    mixer.Play(kTap, 1, 1);  // the background plays nothing new
    EXPECT_EQ(Peak(Left(MixFor(mixer, kRate * 3))), 0.0f);
    EXPECT_TRUE(mixer.paused());
    mixer.SetPaused(false);
    MixFor(mixer, 10);
    // Three seconds in the background did not use up the two-second sound.
    EXPECT_EQ(mixer.copiesOf(kLoud), 1);
    EXPECT_EQ(mixer.copiesOf(kTap), 0);
}

std::shared_ptr<const MusicScore> Drone(const char* name, float hz) {
    auto score = std::make_shared<MusicScore>();
    score->name = name;
    score->stepSeconds = 0.5f;
    score->lengthSteps = 2;
    MusicInstrument organ;
    organ.layer.wave = Waveform::Sine;
    organ.layer.frequency = hz;
    organ.layer.attack = 0.01f;
    organ.layer.decay = 0.01f;
    organ.layer.volume = 0.5f;
    organ.gate = 1;
    score->instruments = {organ};
    score->notes = {{0, 2, 0, hz}};
    return score;
}

TEST(MixerTest, MusicCrossFadesBetweenLoopsWithoutAGapAndStaysUnderTheMusicVolume) {
    AudioMixer mixer(Bank(), kRate);
    auto calm = Drone("calm", 200), boss = Drone("boss", 300);
    mixer.SetVolumes(1, 1, 0.5f);
    mixer.PlayMusic(calm, 0);
    std::vector<float> first = Left(MixFor(mixer, kRate));
    EXPECT_EQ(mixer.music(), calm.get());
    EXPECT_NEAR(CrossingsPerSecond(std::span(first).subspan(400, 3000), kRate), 200, 5);
    EXPECT_LE(Peak(first), 0.26f);  // half of the drone's 0.5
    mixer.PlayMusic(calm, 1);       // the loop that plays goes on undisturbed
    mixer.PlayMusic(boss, 1);
    std::vector<float> fade = Left(MixFor(mixer, kRate));
    EXPECT_EQ(mixer.music(), boss.get());
    for (int w = 0; w < 10; ++w)
        EXPECT_GT(Rms(std::span(fade).subspan(static_cast<size_t>(w) * 800, 800)), 0.05f) << w;
    std::vector<float> after = Left(MixFor(mixer, kRate));
    EXPECT_NEAR(CrossingsPerSecond(std::span(after).subspan(400, 3000), kRate), 300, 5);
    mixer.PlayMusic(nullptr, 0.1f);
    MixFor(mixer, kRate / 2);
    EXPECT_EQ(mixer.music(), nullptr);
    EXPECT_EQ(Peak(Left(MixFor(mixer, 400))), 0.0f);
}

}  // namespace
}  // namespace lw
