/*
 * Follows music from text to samples in three stages: step strings are parsed into notes, rests
 * and holds, a track is compiled into a flat list of timed notes, and a sequencer mixes that score
 * in a loop. TwoPartTrack feeds the compile, reload and playback tests, so a change to it moves
 * the expected notes and the silent step they rely on. Bad input has to fail with a message that
 * names the exact step or field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"

namespace lw {
namespace {

using namespace audiotest;

TEST(MusicStepsTest, StepsReadAsNotesRestsAndHolds) {
    std::vector<MusicStep> steps;
    std::string error;
    ASSERT_TRUE(ParseMusicSteps("0 . - | 4# -2 7b", steps, error)) << error;
    // Seven tokens make six steps, since the bar only divides. A lone minus is a hold, while a
    // minus with a number is a note below the root.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, MusicStep::Kind::Note);
    EXPECT_EQ(steps[1].kind, MusicStep::Kind::Rest);
    EXPECT_EQ(steps[2].kind, MusicStep::Kind::Hold);
    EXPECT_EQ(steps[3].degree, 4);
    EXPECT_EQ(steps[3].shift, 1);
    EXPECT_EQ(steps[4].degree, -2);
    EXPECT_EQ(steps[5].shift, -1);

    // Messages count steps from 1. The 99 is a whole number and still refused, and a sharp needs a
    // degree before it.
    const struct {
        const char* text;
        const char* fragment;
    } bad[] = {{"0 x 2", "step 2 \"x\""},
               {"0 4.5", "step 2 \"4.5\""},
               {"99", "step 1 \"99\""},
               {"#", "step 1 \"#\""},
               {" | ", "has no steps"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        EXPECT_FALSE(ParseMusicSteps(b.text, steps, error));
        EXPECT_NE(error.find(b.fragment), std::string::npos) << error;
    }
}

MusicTrack TwoPartTrack() {
    MusicTrack t;
    t.name = "Test";
    t.tempo = 120;
    t.stepsPerBeat = 2;  // a step is a quarter second
    t.root = 69;         // A4, 440 Hz
    t.scale = MusicScale::Major;
    // The layers keep their defaults because the compile test never hears them; the sequencer test
    // fills them in before it compiles.
    t.instruments = {{"lead", {}, 1, 1, false}, {"bass", {}, 1, 1, false}};
    // The pulse has two steps against the tune's four, so it must repeat to fill the section.
    // Degree -7 in a seven-note scale is one octave below the root, 220 Hz.
    t.patterns = {{"tune", "lead", "0 - 2 ."}, {"pulse", "bass", "-7 ."}};
    // After the pattern names come the shift in scale degrees and the number of times the section
    // plays.
    t.sections = {{{"tune", "pulse"}, 0, 1}, {{"tune"}, 1, 2}};
    return t;
}

TEST(MusicTrackTest, CompileLaysOutNotesByStepWithHoldsTranspositionAndRepeats) {
    MusicScore score = TwoPartTrack().Compile();
    // 60 s / 120 beats / 2 steps a beat.
    EXPECT_FLOAT_EQ(score.stepSeconds, 0.25f);
    EXPECT_EQ(score.lengthSteps, 4 + 2 * 4);
    struct Expected {
        int step, length, instrument;
        float hz;
    };
    // A shift moves along the scale, not by a fixed interval: degrees 0 and 2 become 1 and 3, so
    // A4 turns into B4 and C#5 into D5, two semitones and one.
    const float a4 = 440, b4 = 493.88f, cs5 = 554.37f, d5 = 587.33f, a3 = 220;
    // Section one: the tune, and the two-step pulse repeated to the tune's length; section two: the tune a
    // degree up, twice.
    const Expected expected[] = {{0, 2, 0, a4}, {0, 1, 1, a3}, {2, 1, 0, cs5}, {2, 1, 1, a3},
                                 {4, 2, 0, b4}, {6, 1, 0, d5}, {8, 2, 0, b4},  {10, 1, 0, d5}};
    // Stops here on a mismatch, because the loop indexes both lists. Notes are in step order, the
    // lead before the bass within a step; a hold lengthens the note before it and a rest adds
    // none.
    ASSERT_EQ(score.notes.size(), std::size(expected));
    for (size_t i = 0; i < score.notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(score.notes[i].step, expected[i].step);
        EXPECT_EQ(score.notes[i].length, expected[i].length);
        EXPECT_EQ(score.notes[i].instrument, expected[i].instrument);
        EXPECT_NEAR(score.notes[i].frequency, expected[i].hz, 0.05f);
    }
}

TEST(MusicTrackTest, NamesThatPointNowhereStopTheLoadNamingTheField) {
    AssetDatabase db;
    db.RegisterType<MusicTrack>("MusicTrack");
    // A valid beginning that leaves the object open; each case closes it with exactly one mistake,
    // so the error can have only one cause.
    const std::string head =
        R"({"type": "MusicTrack", "tempo": 100, "root": 60, "instruments": [{"name": "lead", "layer": {"frequency": 440}}], )";
    const struct {
        const char* rest;
        const char* fragment;
    } cases[] = {
        {R"("patterns": [{"name": "a", "instrument": "leed", "steps": "0"}], "sections": [{"patterns": ["a"]}]})",
         "field \"patterns[0].instrument\": no instrument called \"leed\""},
        {R"("patterns": [{"name": "a", "instrument": "lead", "steps": "0"}], "sections": [{"patterns": ["a", "b"]}]})",
         "field \"sections[0].patterns[1]\": no pattern called \"b\""},
        {R"("patterns": [{"name": "a", "instrument": "lead", "steps": "0 z"}], "sections": [{"patterns": ["a"]}]})",
         "field \"patterns[0].steps\": step 2 \"z\""},
        {R"("patterns": [{"name": "a", "instrument": "lead", "steps": "0"}, {"name": "a", "instrument": "lead", "steps": "1"}], "sections": [{"patterns": ["a"]}]})",
         "field \"patterns[1]\": a second pattern called \"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        AssetLoadResult result = db.LoadFromString(head + c.rest, "assets/audio/Broken.json");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(std::string("assets/audio/Broken.json: ") + c.fragment),
                  std::string::npos)
            << result.error;
    }
    // What ToJson writes must be accepted by the loader again. Only success is checked, not the
    // values read back.
    MusicTrack good = TwoPartTrack();
    EXPECT_TRUE(db.LoadFromString(db.ToJson(good).dump(), "assets/audio/Good.json").ok);
}

TEST(MusicSequencerTest, PlaysNotesOnTheirStepsAndLoopsWithoutAGap) {
    MusicTrack track = TwoPartTrack();
    for (auto& i : track.instruments) {
        i.layer.wave = Waveform::Triangle;
        i.layer.attack = 0.005f;
        i.layer.decay = 0.05f;
        i.gate = 0.9f;
        i.layer.volume = 0.5f;
    }
    auto score = std::make_shared<const MusicScore>(track.Compile());
    MusicSequencer seq;
    seq.Play(score, 8000);
    // 12 steps of 0.25 s are 3 s, or 24000 samples at 8000 a second. The sequencer mixes one
    // channel, so the doubled buffer below is two passes of the loop, not stereo.
    const int loop = static_cast<int>(score->lengthSeconds() * 8000);
    std::vector<float> out(static_cast<size_t>(loop) * 2, 0.0f);
    seq.Mix(out.data(), loop * 2, 1);
    // Step 3 of the first section is a rest for both parts: silence once the step-2 notes have decayed.
    const int step = 2000;
    EXPECT_GT(Rms(std::span(out).subspan(100, 1500)), 0.05f);
    // Samples 6900 to 7899 lie inside step 3, which runs from 6000 to 7999. Notes of step 2 have
    // by then had more than two 50 ms decays, 400 samples each, to die away.
    EXPECT_LT(Peak(std::span(out).subspan(3 * step + 900, 1000)), 1e-4f);
    // The second pass of the loop repeats the first sample for sample (noise-free instruments).
    for (int i = 0; i < loop; i += 997)
        ASSERT_NEAR(out[static_cast<size_t>(i)], out[static_cast<size_t>(loop + i)], 1e-4f) << i;
}

}  // namespace
}  // namespace lw
