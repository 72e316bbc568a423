#pragma once
// A music loop as designer data: a tempo, a key (root note and scale), instruments (one synthesizer layer
// each) and patterns of scale degrees, arranged in sections that may transpose and repeat them.
//
//   {"type": "MusicTrack", "name": "VerdantVale", "tempo": 92, "root": 62, "scale": "Major",
//    "instruments": [{"name": "bass", "layer": {"wave": "Triangle", "frequency": 110, ...}}],
//    "patterns": [{"name": "walk", "instrument": "bass", "steps": "0 . 4 . | 5 - - ."}],
//    "sections": [{"patterns": ["walk"], "repeat": 2}, {"patterns": ["walk"], "transpose": 3}]}
//
// Steps, one per token: a scale degree (0 is the root; 7 the root an octave up in a seven-note scale;
// negative goes down; a trailing # or b raises or lowers it a semitone), "." a rest, "-" holds the note
// before it one step longer; "|" only helps the eye. In a section, each pattern repeats until the longest
// pattern of the section has ended. Names that point nowhere stop start-up with the file and the field.

#include <span>
#include <string>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SynthLayer.h"

namespace lw {

enum class MusicScale {
    Major = 0,
    Minor = 1,
    Dorian = 2,
    Phrygian = 3,
    HarmonicMinor = 4,
    PentatonicMajor = 5,
    PentatonicMinor = 6
};

inline constexpr AssetEnumName<MusicScale> kMusicScaleNames[] = {
    {MusicScale::Major, "Major"},
    {MusicScale::Minor, "Minor"},
    {MusicScale::Dorian, "Dorian"},
    {MusicScale::Phrygian, "Phrygian"},
    {MusicScale::HarmonicMinor, "HarmonicMinor"},
    {MusicScale::PentatonicMajor, "PentatonicMajor"},
    {MusicScale::PentatonicMinor, "PentatonicMinor"}};
constexpr std::span<const AssetEnumName<MusicScale>> AssetEnumNames(MusicScale) {
    return kMusicScaleNames;
}

struct MusicInstrumentSettings {
    std::string name;
    SynthLayer layer;
    float volume = 1;
    float gate = 0.8f;        // the part of a note's length held before the decay
    bool fixedPitch = false;  // drums: every note plays the layer as written, whatever its degree

    static void Describe(AssetSchema<MusicInstrumentSettings>& s) {
        s.Field("name", &MusicInstrumentSettings::name).NotEmpty().Required();
        s.Field("layer", &MusicInstrumentSettings::layer).Required();
        s.Field("volume", &MusicInstrumentSettings::volume).Range(0, 1);
        s.Field("gate", &MusicInstrumentSettings::gate).Range(0.05, 1);
        s.Field("fixedPitch", &MusicInstrumentSettings::fixedPitch);
    }
};

struct MusicPattern {
    std::string name;
    std::string instrument;
    std::string steps;

    static void Describe(AssetSchema<MusicPattern>& s) {
        s.Field("name", &MusicPattern::name).NotEmpty().Required();
        s.Field("instrument", &MusicPattern::instrument).NotEmpty().Required();
        s.Field("steps", &MusicPattern::steps).NotEmpty().Required();
    }
};

struct MusicSection {
    std::vector<std::string> patterns;
    int transpose = 0;  // scale degrees
    int repeat = 1;

    static void Describe(AssetSchema<MusicSection>& s) {
        s.Field("patterns", &MusicSection::patterns).NotEmpty().Required();
        s.Field("transpose", &MusicSection::transpose).Range(-14, 14);
        s.Field("repeat", &MusicSection::repeat).Range(1, 16);
    }
};

struct MusicTrack : Asset {
    float tempo = 100;     // beats a minute
    int stepsPerBeat = 4;  // steps in a beat (4: sixteenth notes in 4/4)
    int root = 60;         // the key's root as a MIDI note number (60 = middle C)
    MusicScale scale = MusicScale::Major;
    float volume = 1;
    std::vector<MusicInstrumentSettings> instruments;
    std::vector<MusicPattern> patterns;
    std::vector<MusicSection> sections;
    std::string description;  // the mood it is meant to set (docs/audio.md)

    // The loop ready to play. The asset must have passed its checks (every loaded one has).
    MusicScore Compile() const;

    static void Describe(AssetSchema<MusicTrack>& s) {
        s.Field("tempo", &MusicTrack::tempo).Range(30, 300).Required();
        s.Field("stepsPerBeat", &MusicTrack::stepsPerBeat).Range(1, 8);
        s.Field("root", &MusicTrack::root).Range(24, 96).Required();
        s.Field("scale", &MusicTrack::scale);
        s.Field("volume", &MusicTrack::volume).Range(0, 1);
        s.Field("instruments", &MusicTrack::instruments).NotEmpty().Required();
        s.Field("patterns", &MusicTrack::patterns).NotEmpty().Required();
        s.Field("sections", &MusicTrack::sections).NotEmpty().Required();
        s.Field("description", &MusicTrack::description);
    }
    // Names that point nowhere, repeated names and steps that do not read.
    static bool Validate(const MusicTrack& track, AssetContext& ctx);
};

// One step of a pattern: a note (degree and semitone shift), a rest or a hold.
struct MusicStep {
    enum class Kind { Note, Rest, Hold } kind = Kind::Rest;
    int degree = 0;
    int shift = 0;  // -1, 0 or +1 semitone
};
// Reads a pattern's steps; false with `error` naming the token that does not read.
bool ParseMusicSteps(const std::string& text, std::vector<MusicStep>& steps, std::string& error);

}  // namespace lw
