/*
 * Holds the game's real sound data to limits: the whole asset directory is loaded once for the
 * suite, then every effect and music track in it is rendered and measured for length, loudness and
 * peak. The cue settings are checked for gaps and for music in both locations. The tests only read
 * the shared database, so their order does not matter, and a newly added effect or track must meet
 * the same limits without any change here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "AudioTestSupport.h"
#include "BuildPaths.h"
#include "content/GameScenes.h"
#include "content/SoundCueSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundMixSettings.h"
#include "engine/audio/Synth.h"

namespace lw {
namespace {

using namespace audiotest;

class ShippedSoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new AssetDatabase();
        // Comes before the load, since the files name their types.
        RegisterGameAssetTypes(*db);
        AssetLoadResult r = db->LoadDirectory(test::AssetsDir());
        ASSERT_TRUE(r.ok) << r.error;
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    static AssetDatabase* db;
};
AssetDatabase* ShippedSoundsTest::db = nullptr;

TEST_F(ShippedSoundsTest, EveryEffectRendersAudibleUnclippedAndAsLongAsItsLayers) {
    const auto effects = db->All<SoundEffect>();
    // Keeps the loop from passing on an empty or half-loaded directory.
    ASSERT_GE(effects.size(), 30u);
    for (const SoundEffect* e : effects) {
        SCOPED_TRACE(e->name);
        std::vector<float> s = Synth::Render(e->layers);
        // Render is given only the layers, so the effect's own volume is applied here before the
        // level is judged.
        for (float& x : s) x *= e->volume;
        EXPECT_EQ(s.size(), static_cast<size_t>(std::ceil(e->length() * Synth::kSampleRate)) + 1);
        EXPECT_LE(e->length(), 4.0f);  // effects are short; music is for the long ones
        // Loud enough to hear over the music, with headroom for a few at once.
        EXPECT_GT(Peak(s), 0.12f);
        EXPECT_LE(Peak(s), 0.8f);
        EXPECT_GT(Rms(s), 0.01f);
        EXPECT_FALSE(e->description.empty());
    }
}

TEST_F(ShippedSoundsTest, EveryCueAndLoopNamesShippedDataAndEveryLoopPlays) {
    const SoundCueSettings* cues = db->FindFirst<SoundCueSettings>();
    ASSERT_NE(cues, nullptr);
    // Every cue is set: none of the game's events is silent by accident.
    AssetJson written = db->ToJson(*cues);
    for (const auto& [key, value] : written.items()) {
        if (key == "type" || key == "name" || key == "locations" || key == "levelEndFade") continue;
        EXPECT_TRUE(value.is_string()) << key << " is not set";
    }
    // Each location of the game has its loop and a boss loop of another mood.
    for (const char* scene : {"VerdantVale", "AshenReach"}) {
        SCOPED_TRACE(scene);
        const MusicTrack* calm = cues->MusicOf(scene, false);
        const MusicTrack* boss = cues->MusicOf(scene, true);
        ASSERT_TRUE(calm && boss);
        EXPECT_NE(calm, boss);
        EXPECT_GT(boss->tempo, calm->tempo);
    }
    for (const MusicTrack* track : db->All<MusicTrack>()) {
        SCOPED_TRACE(track->name);
        auto score = std::make_shared<const MusicScore>(track->Compile());
        EXPECT_GE(score->lengthSeconds(), 8.0f);
        EXPECT_LE(score->lengthSeconds(), 40.0f);
        MusicSequencer seq;
        seq.Play(score, Synth::kSampleRate);
        // One channel and a single pass of the loop.
        std::vector<float> out(static_cast<size_t>(score->lengthSeconds() * Synth::kSampleRate), 0.0f);
        seq.Mix(out.data(), static_cast<int>(out.size()), 1);
        EXPECT_GT(Rms(out), 0.03f);
        EXPECT_LE(Peak(out), 0.9f);
        EXPECT_FALSE(track->description.empty());
    }
}

}  // namespace
}  // namespace lw
