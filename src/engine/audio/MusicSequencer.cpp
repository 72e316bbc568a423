/*
 * Plays a looping score through a fixed set of voices. Play resets the position and works out the
 * timing; Mix cuts the requested frames into chunks that end at the next note or the loop's end,
 * lets StartNotesAt give due notes a voice, and adds the active voices to the output. The position
 * carries over between calls, and the note index only moves forward within a pass, so notes must
 * be sorted by step.
 */
#include "engine/audio/MusicSequencer.h"

#include <algorithm>
#include <cmath>

namespace lw {

void MusicSequencer::Play(std::shared_ptr<const MusicScore> score, float sampleRate) {
    score_ = std::move(score);
    rate_ = sampleRate;
    sample_ = 0;
    nextNote_ = 0;
    for (Voice& v : voices_) v.synth = SynthVoice{};
    if (!score_) return;
    samplesPerStep_ = static_cast<double>(score_->stepSeconds) * rate_;
    loopSamples_ = std::max<int64_t>(1, SampleOfStep(score_->lengthSteps));
}

// Rounded from the loop's start, so errors do not add up: at 5512.5 samples per step, step 1 falls
// on 5513 and step 2 on 11025.
int64_t MusicSequencer::SampleOfStep(int step) const {
    return static_cast<int64_t>(std::llround(step * samplesPerStep_));
}

int MusicSequencer::soundingNotes() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.synth.active() ? 1 : 0;
    return n;
}

void MusicSequencer::StartNotesAt(int step) {
    const std::vector<MusicNote>& notes = score_->notes;
    while (nextNote_ < notes.size() && notes[nextNote_].step == step) {
        const MusicNote& note = notes[nextNote_++];
        if (note.instrument < 0 || note.instrument >= static_cast<int>(score_->instruments.size())) continue;
        const MusicInstrument& instrument = score_->instruments[static_cast<size_t>(note.instrument)];
        Voice* free = nullptr;
        for (Voice& v : voices_)
            if (!v.synth.active()) {
                free = &v;
                break;
            }
        // With every voice busy, the note that started longest ago gives way.
        if (!free)
            free = &*std::min_element(std::begin(voices_), std::end(voices_),
                                      [](const Voice& a, const Voice& b) { return a.started < b.started; });
        const float held = static_cast<float>(note.length) * score_->stepSeconds * instrument.gate;
        // A 440 Hz note on a layer written at 220 Hz gives 2.
        const float pitch =
            instrument.fixedPitch ? 1.0f : note.frequency / std::max(1.0f, instrument.layer.frequency);
        seed_ = seed_ * 1664525u + 1013904223u;
        free->synth.Start(instrument.layer, pitch, rate_, seed_,
                          std::max(0.0f, held - instrument.layer.attack), true);
        free->gain = instrument.volume * score_->volume;
        free->started = ++notesStarted_;
    }
}

void MusicSequencer::Mix(float* out, int frames, float gain) {
    if (!score_) return;
    int done = 0;
    while (done < frames) {
        // The next thing that happens: a note starts, or the loop comes round.
        if (nextNote_ < score_->notes.size() && SampleOfStep(score_->notes[nextNote_].step) <= sample_)
            StartNotesAt(score_->notes[nextNote_].step);
        const int64_t next =
            nextNote_ < score_->notes.size() ? SampleOfStep(score_->notes[nextNote_].step) : loopSamples_;
        // At least 1, so the loop moves on even when next is not ahead. From 5400 with a note at
        // 5513, the first chunk is 113 frames.
        const int chunk = static_cast<int>(std::clamp<int64_t>(next - sample_, 1, frames - done));
        for (Voice& v : voices_)
            if (v.synth.active()) v.synth.Mix(out + done, chunk, v.gain * gain);
        done += chunk;
        sample_ += chunk;
        if (sample_ >= loopSamples_) {
            sample_ = 0;
            nextNote_ = 0;
        }
    }
}

}  // namespace lw
