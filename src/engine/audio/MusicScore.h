#pragma once
// A music loop ready to play: its instruments and every note with its start and length in steps. Made
// from a MusicTrack (designer data) by MusicTrack::Compile, then handed to the mixer, which plays it with
// a MusicSequencer and loops it seamlessly (notes that ring past the loop's end carry on over the start).

#include <string>
#include <vector>

#include "engine/audio/SynthLayer.h"

namespace lw {

struct MusicInstrument {
    SynthLayer layer;  // its frequency is the pitch the layer was written at; notes retune it
    float volume = 1;
    float gate = 0.8f;        // the part of a note's length held before the decay
    bool fixedPitch = false;  // drums: every note plays the layer as written
};

struct MusicNote {
    int step = 0;    // from the start of the loop
    int length = 1;  // in steps
    int instrument = 0;
    float frequency = 440;  // Hz
};

struct MusicScore {
    std::string name;
    float stepSeconds = 0.125f;
    int lengthSteps = 16;  // one pass of the loop
    float volume = 1;
    std::vector<MusicInstrument> instruments;
    std::vector<MusicNote> notes;  // by step

    float lengthSeconds() const { return stepSeconds * static_cast<float>(lengthSteps); }
};

}  // namespace lw
