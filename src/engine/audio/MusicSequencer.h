#pragma once
// Plays a MusicScore live: at each note's step it starts a synthesizer voice for the note and mixes every
// sounding voice, looping the score for as long as it plays. Runs on the audio thread; the mixer owns
// two (the playing loop and the one fading out).

#include <cstdint>
#include <memory>

#include "engine/audio/MusicScore.h"
#include "engine/audio/Synth.h"

namespace lw {

class MusicSequencer {
public:
    static constexpr int kVoices = 24;  // notes sounding at once; the oldest makes way

    // Starts `score` from its beginning; null stops it (sounding notes are cut).
    void Play(std::shared_ptr<const MusicScore> score, float sampleRate);
    // Adds the next `frames` mono samples, times `gain`, to `out`.
    void Mix(float* out, int frames, float gain);

    const MusicScore* score() const { return score_.get(); }
    int soundingNotes() const;
    // Samples into the current pass of the loop.
    int64_t position() const { return sample_; }

private:
    void StartNotesAt(int step);
    int64_t SampleOfStep(int step) const;

    struct Voice {
        SynthVoice synth;
        float gain = 0;
        uint64_t started = 0;
    };

    std::shared_ptr<const MusicScore> score_;
    float rate_ = 44100;
    double samplesPerStep_ = 0;
    int64_t loopSamples_ = 0;
    int64_t sample_ = 0;
    size_t nextNote_ = 0;
    uint64_t notesStarted_ = 0;
    uint32_t seed_ = 0x1234567u;
    Voice voices_[kVoices];
};

}  // namespace lw
