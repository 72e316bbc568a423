/*
 * Drives the audio service through a real engine and measures what its mixer puts out, with the
 * test pulling samples where a sound card would. The fixture loads a few effects, mix settings and
 * a tune from JSON and makes them the current assets. Tests that need sound open the service
 * first, on a fake device or offline, then play, run frames and pull. Engine frames and audio are
 * separate clocks: RunFrames moves the one, Pull the other, and several checks depend on moving
 * only one of them.
 */
#include "engine/audio/AudioService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundMixSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lw {
namespace {

using namespace audiotest;

// One past the last sample that is not silent.
size_t LastSound(const std::vector<float>& s) {
    // A silent buffer gives 0, so a caller that divides by the result needs some sound in it.
    size_t last = 0;
    for (size_t k = 0; k < s.size(); ++k)
        if (std::fabs(s[k]) > 1e-6f) last = k + 1;
    return last;
}

// Never pulls samples itself; it only remembers the mixer between Start and Stop, which shows what
// the service attached and that Close let go of it.
class FakeDevice : public AudioDevice {
public:
    // Cleared before Open to make Start fail with a fixed message.
    bool works = true;
    AudioMixer* pulling = nullptr;
    bool Start(AudioMixer& mixer, std::string& error) override {
        if (!works) {
            error = "no audio device (test)";
            return false;
        }
        pulling = &mixer;
        return true;
    }
    void Stop() override { pulling = nullptr; }
};

class AudioServiceTest : public ::testing::Test {
protected:
    AudioServiceTest() {
        db.RegisterType<SoundEffect>("SoundEffect");
        db.RegisterType<SoundMixSettings>("SoundMixSettings");
        db.RegisterType<MusicTrack>("MusicTrack");
        // Combat allows 2 voices while Hit allows 3 copies, so the budget is the tighter limit for
        // repeated hits. The settings give no effects volume; the variation test counts on the
        // default of 0.9.
        AssetLoadResult r = db.LoadFromString(R"({"assets": [
            {"type": "SoundEffect", "name": "Tap", "kind": "Interface", "pitchVariation": 2, "volumeVariation": 0.3,
             "layers": [{"wave": "Square", "frequency": 880, "hold": 0.05, "decay": 0.05, "volume": 0.5}]},
            {"type": "SoundEffect", "name": "Hit", "kind": "Combat", "maxCopies": 3,
             "layers": [{"wave": "Noise", "frequency": 4000, "hold": 0.1, "decay": 0.1}]},
            {"type": "SoundMixSettings", "musicVolume": 0.5, "combatVoices": 2},
            {"type": "MusicTrack", "name": "Calm", "tempo": 90, "root": 60,
             "instruments": [{"name": "bell", "layer": {"wave": "Sine", "frequency": 440}}],
             "patterns": [{"name": "a", "instrument": "bell", "steps": "0 2 4 2"}], "sections": [{"patterns": ["a"]}]}
        ]})",
                                              "assets/audio/Test.json");
        EXPECT_TRUE(r.ok) << r.error;
        AssetDatabase::SetCurrent(&db);
    }
    // Clears the global pointer before db is destroyed, so nothing can look up assets in a dead
    // database.
    ~AudioServiceTest() override { AssetDatabase::SetCurrent(nullptr); }

    // Mixes interleaved stereo, two floats a frame, and returns one left sample per frame. The
    // mixer pointer is not checked, so open the service before calling this.
    std::vector<float> Pull(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        sound().mixer()->Mix(out.data(), frames);
        return Left(out);
    }
    AudioService& sound() { return engine.Service<AudioService>(); }

    // Declared before the engine and so destroyed after it: the assets outlive the services that
    // use them.
    AssetDatabase db;
    Engine engine;
};

TEST_F(AudioServiceTest, PlaysAreListedInOrderWithTheirFrameAndWhetherTheyWereHeard) {
    sound().SetRecording(true);
    EXPECT_TRUE(sound().Play("Tap"));
    engine.RunFrames(2);
    sound().SetMuted(true);
    sound().Play(db.Find<SoundEffect>("Hit"));
    EXPECT_FALSE(sound().Play("Missing"));
    sound().PlayMusic(db.Find<MusicTrack>("Calm"));
    std::vector<AudioService::Played> played = sound().TakePlayed();
    // Four calls leave three entries, as the unknown name returned false and was not listed.
    // Muting does not keep Hit off the list, it only clears its heard flag.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Tap");
    EXPECT_EQ(played[0].kind, SoundKind::Interface);
    EXPECT_TRUE(played[0].heard);
    EXPECT_EQ(played[1].name, "Hit");
    EXPECT_EQ(played[1].frame, played[0].frame + 2);
    EXPECT_FALSE(played[1].heard);
    EXPECT_EQ(played[2].name, "Calm");
    EXPECT_TRUE(played[2].music);
    // Taking the list also empties it.
    EXPECT_TRUE(sound().TakePlayed().empty());
    // Without recording nothing piles up.
    sound().SetRecording(false);
    sound().Play("Tap");
    EXPECT_TRUE(sound().TakePlayed().empty());
}

TEST_F(AudioServiceTest, OpenRendersEveryEffectAndAMutedServiceSendsTheMixerNothing) {
    FakeDevice device;
    sound().Open(&device);
    sound().WaitForOpen();
    EXPECT_EQ(sound().deviceError(), "");
    EXPECT_EQ(device.pulling, sound().mixer());
    Pull(1);  // the rendered bank arrives with the next mix
    ASSERT_EQ(sound().mixer()->bankSize(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_GT(sound().mixer()->sound(i).clip->peak, 0.1f);
    sound().Play("Tap");
    Pull(100);
    EXPECT_EQ(sound().mixer()->voicesOf(SoundKind::Interface), 1);
    sound().SetMuted(true);
    sound().Play("Tap");
    // Outlasts the 20 ms mute ramp, 882 frames at 44.1 kHz, so the next pull must be exactly zero
    // and not merely quiet.
    Pull(3000);
    EXPECT_EQ(sound().mixer()->stats().droppedForCopies, 0);
    EXPECT_EQ(Peak(Pull(1000)), 0.0f);
    sound().Close();
    EXPECT_EQ(device.pulling, nullptr);
}

TEST_F(AudioServiceTest, VariationKeepsRepeatsApartAndWithinTheirRange) {
    sound().OpenOffline();
    // Four plays of a 0.1 s effect with up to two semitones either way: each copy's length tells its rate.
    const float lo = std::exp2(-2.0f / 12), hi = std::exp2(2.0f / 12);
    std::vector<float> peaks;
    for (int i = 0; i < 6; ++i) {
        engine.RunFrames(1);  // one a frame: none is another's echo
        sound().Play("Tap");
        // Holds even the slowest copy: 0.1 s is 4410 frames at 44.1 kHz, about 4950 at the lowest
        // rate. Each play is therefore over before the next.
        std::vector<float> s = Pull(6000);
        // Layer volume 0.5, less the 30 percent variation, times 0.9, with a fifth of slack:
        // 0.252. The upper bound is the unvaried level, so variation may only turn a play down.
        EXPECT_GT(Peak(s), 0.5f * 0.7f * 0.9f * 0.8f);
        EXPECT_LE(Peak(s), 0.5f * 0.9f + 0.01f);  // the effects volume of the mix settings
        // A faster copy ends sooner: a clip of 4410 samples heard for 3930 was played at about
        // 1.12, two semitones up.
        const float rate = static_cast<float>(LastSound(sound().mixer()->sound(0).clip->samples)) /
                           static_cast<float>(LastSound(s));
        EXPECT_GE(rate, lo * 0.97f);
        EXPECT_LE(rate, hi * 1.03f);
        peaks.push_back(Peak(s));
    }
    std::sort(peaks.begin(), peaks.end());
    EXPECT_GT(peaks.back() - peaks.front(), 0.01f);  // not one level six times
}

TEST_F(AudioServiceTest, CopiesAskedForInOneFrameAddUpToLessThanTheirSum) {
    sound().OpenOffline();
    sound().SetVolume(AudioBus::Master, 0.2f);  // far under the limiter
    Pull(2000);                                 // past the volume's ramp
    // Hit lasts 0.2 s, 8820 frames at 44.1 kHz, so each pull of 10000 plays it out before the next
    // measurement.
    sound().Play("Hit");
    const float one = Peak(Pull(10000));
    // Two copies (the fixture's combat budget) in one frame: the second at half its level.
    engine.RunFrames(1);
    for (int i = 0; i < 2; ++i) sound().Play("Hit");
    const float two = Peak(Pull(10000));
    EXPECT_GT(two, 1.3f * one);
    EXPECT_LT(two, 1.7f * one);  // 1 + 1/2, not 2
    engine.RunFrames(1);
    // No audio is pulled between these two plays, so they still start together in the mix; only
    // their engine frames differ from the case above.
    for (int i = 0; i < 2; ++i) {
        sound().Play("Hit");
        engine.RunFrames(1);
    }
    EXPECT_GT(Peak(Pull(10000)), 1.8f * one) << "copies a frame apart each play at their own level";
}

TEST_F(AudioServiceTest, AFailingDeviceLeavesTheGameSilentAndTheBackgroundPausesTheMixer) {
    FakeDevice broken;
    broken.works = false;
    // Has to exist before Open to catch the message.
    LogCapture log;
    sound().Open(&broken);
    sound().WaitForOpen();
    EXPECT_EQ(sound().deviceError(), "no audio device (test)");
    engine.RunFrames(3);
    // Three frames have run, and the failure must still be logged once, not once a frame.
    EXPECT_EQ(log.Count("sound: no audio device (test); the game plays silent"), 1);
    EXPECT_EQ(log.Count("sound:"), 1);
    sound().Play("Tap");  // nothing to play on, nothing breaks
    ASSERT_NE(sound().mixer(), nullptr);
    engine.onApplicationPause.Invoke(true);
    EXPECT_TRUE(sound().paused());
    // The service reports the pause at once, but the mixer takes it up in its next mix, hence a
    // pull before each check of the mixer.
    Pull(10);
    EXPECT_TRUE(sound().mixer()->paused());
    engine.onApplicationPause.Invoke(false);
    Pull(10);
    EXPECT_FALSE(sound().mixer()->paused());
    EXPECT_EQ(sound().mixer()->bankSize(), 0) << "clips rendered for a game nobody can hear";
}

}  // namespace
}  // namespace lw
