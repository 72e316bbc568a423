/*
 * Turns a track's text into a flat list of notes with pitches in hertz, sorted by time. Validate
 * checks the links and the step text; Compile parses the same text again, lays the sections end to
 * end on a running step counter and skips names it cannot resolve instead of reporting them, so it
 * relies on a track that passed Validate. Both go through ParseMusicSteps and IndexByName, so they
 * read steps and names alike. Pitch goes from scale degree to semitones, then to a MIDI note and a
 * frequency.
 */
#include "engine/audio/MusicTrack.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

namespace lw {

namespace {

// The tables are static because the returned span only points at them. Each starts at 0, the root,
// and stays below 12, as DegreeSemitones adds the octaves itself.
std::span<const int> ScaleSemitones(MusicScale scale) {
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    static constexpr int kDorian[] = {0, 2, 3, 5, 7, 9, 10};
    static constexpr int kPhrygian[] = {0, 1, 3, 5, 7, 8, 10};
    static constexpr int kHarmonicMinor[] = {0, 2, 3, 5, 7, 8, 11};
    static constexpr int kPentatonicMajor[] = {0, 2, 4, 7, 9};
    static constexpr int kPentatonicMinor[] = {0, 3, 5, 7, 10};
    switch (scale) {
        case MusicScale::Major:
            return kMajor;
        case MusicScale::Minor:
            return kMinor;
        case MusicScale::Dorian:
            return kDorian;
        case MusicScale::Phrygian:
            return kPhrygian;
        case MusicScale::HarmonicMinor:
            return kHarmonicMinor;
        case MusicScale::PentatonicMajor:
            return kPentatonicMajor;
        case MusicScale::PentatonicMinor:
            return kPentatonicMinor;
    }
    return kMajor;
}

// Semitones above the root of a scale degree (degrees past the scale's length climb octaves).
int DegreeSemitones(MusicScale scale, int degree) {
    std::span<const int> steps = ScaleSemitones(scale);
    const int n = static_cast<int>(steps.size());
    // Rounds down for negative degrees too, where plain division would round towards zero and give
    // a negative index. In Major, degree -1 gives octave -1 and index 6, so -12 + 11 = -1
    // semitone; degree 9 gives octave 1 and index 2, so 12 + 4 = 16.
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return octave * 12 + steps[static_cast<size_t>(degree - octave * n)];
}

// Equal temperament around note 69 at 440 Hz: 12 semitones double the frequency, so note 81 gives
// 880 Hz.
float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

// Returns the first match, or -1. A later entry with the same name could never be reached, which
// is why Validate refuses duplicates.
template <class T>
int IndexByName(const std::vector<T>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool ParseMusicSteps(const std::string& text, std::vector<MusicStep>& steps, std::string& error) {
    steps.clear();
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        // A bar line must stand alone between spaces; it adds no step and does not count in the
        // step number of an error.
        if (token == "|") continue;
        MusicStep step;
        if (token == ".") {
            step.kind = MusicStep::Kind::Rest;
        } else if (token == "-") {
            step.kind = MusicStep::Kind::Hold;
        } else {
            std::string number = token;
            // The size check keeps a lone "#" or "b" from becoming an empty number. "-3b" leaves
            // "-3" with a shift of -1.
            if (number.size() > 1 && (number.back() == '#' || number.back() == 'b')) {
                step.shift = number.back() == '#' ? 1 : -1;
                number.pop_back();
            }
            size_t used = 0;
            int degree = 0;
            bool ok = !number.empty() && (std::isdigit(static_cast<unsigned char>(number.back())) != 0);
            if (ok) {
                // std::stoi throws when the number does not fit an int, which ends up as the same
                // error as any other bad token.
                try {
                    degree = std::stoi(number, &used);
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            // std::stoi stops at the first character it cannot use, so "3x4" reads as 3 with one
            // character used; comparing with the full size rejects it.
            if (!ok || used != number.size() || degree < -28 || degree > 28) {
                error = "step " + std::to_string(steps.size() + 1) + " \"" + token +
                        "\" is not a scale degree from -28 to 28 (with an optional # or b), \".\" or \"-\"";
                return false;
            }
            step.kind = MusicStep::Kind::Note;
            step.degree = degree;
        }
        steps.push_back(step);
    }
    // Text made of blanks and bar lines alone gets here. Compile takes a remainder by the step
    // count, so a pattern needs at least one step.
    if (steps.empty()) {
        error = "has no steps";
        return false;
    }
    return true;
}

bool MusicTrack::Validate(const MusicTrack& track, AssetContext& ctx) {
    {
        // The scope is held in a local so that it still stands when Fail is called inside the
        // block.
        auto scope = ctx.Member("instruments");
        std::set<std::string> names;
        for (size_t i = 0; i < track.instruments.size(); ++i) {
            auto item = ctx.Index(i);
            if (!names.insert(track.instruments[i].name).second)
                return ctx.Fail("a second instrument called \"" + track.instruments[i].name + "\"");
        }
    }
    {
        auto scope = ctx.Member("patterns");
        std::set<std::string> names;
        for (size_t i = 0; i < track.patterns.size(); ++i) {
            auto item = ctx.Index(i);
            const MusicPattern& pattern = track.patterns[i];
            if (!names.insert(pattern.name).second)
                return ctx.Fail("a second pattern called \"" + pattern.name + "\"");
            if (IndexByName(track.instruments, pattern.instrument) < 0) {
                auto field = ctx.Member("instrument");
                return ctx.Fail("no instrument called \"" + pattern.instrument + "\" in this track");
            }
            std::vector<MusicStep> steps;
            std::string error;
            if (!ParseMusicSteps(pattern.steps, steps, error)) {
                auto field = ctx.Member("steps");
                return ctx.Fail(error);
            }
        }
    }
    auto scope = ctx.Member("sections");
    for (size_t i = 0; i < track.sections.size(); ++i) {
        auto item = ctx.Index(i);
        const MusicSection& section = track.sections[i];
        for (size_t j = 0; j < section.patterns.size(); ++j) {
            if (IndexByName(track.patterns, section.patterns[j]) >= 0) continue;
            auto field = ctx.Member("patterns");
            auto entry = ctx.Index(j);
            return ctx.Fail("no pattern called \"" + section.patterns[j] + "\" in this track");
        }
    }
    return true;
}

MusicScore MusicTrack::Compile() const {
    MusicScore score;
    score.name = name;
    // At tempo 100 with 4 steps a beat, a step lasts 60 / 400 = 0.15 seconds. The schema's ranges
    // keep both factors above zero.
    score.stepSeconds = 60.0f / (tempo * static_cast<float>(stepsPerBeat));
    score.volume = volume;
    for (const MusicInstrumentSettings& instrument : instruments)
        score.instruments.push_back(
            {instrument.layer, instrument.volume, instrument.gate, instrument.fixedPitch});

    // Parsed once per pattern and indexed like `patterns`, so sections and repeats share the
    // result.
    std::vector<std::vector<MusicStep>> parsed(patterns.size());
    for (size_t i = 0; i < patterns.size(); ++i) {
        std::string error;
        ParseMusicSteps(patterns[i].steps, parsed[i], error);
    }
    int at = 0;
    for (const MusicSection& section : sections) {
        std::vector<int> used;
        size_t length = 0;
        for (const std::string& patternName : section.patterns) {
            const int index = IndexByName(patterns, patternName);
            if (index < 0 || parsed[static_cast<size_t>(index)].empty()) continue;
            used.push_back(index);
            length = std::max(length, parsed[static_cast<size_t>(index)].size());
        }
        // Each pass starts every pattern at its first step again, even if a shorter one was cut
        // off midway. With lengths 4 and 6, the shorter plays steps 0 1 2 3 0 1.
        for (int pass = 0; pass < section.repeat; ++pass) {
            for (int index : used) {
                const std::vector<MusicStep>& steps = parsed[static_cast<size_t>(index)];
                const int instrument =
                    IndexByName(instruments, patterns[static_cast<size_t>(index)].instrument);
                if (instrument < 0) continue;
                // It survives the wrap inside a pass, so a leading hold lengthens the note that
                // ended the previous round. It is reset for each pattern and pass, where a leading
                // hold does nothing.
                size_t last = SIZE_MAX;  // the note a hold lengthens
                for (size_t s = 0; s < length; ++s) {
                    const MusicStep& step = steps[s % steps.size()];
                    if (step.kind == MusicStep::Kind::Hold) {
                        if (last != SIZE_MAX) ++score.notes[last].length;
                        continue;
                    }
                    // A rest breaks the link, so the hold in "0 . -" stays silent.
                    last = SIZE_MAX;
                    if (step.kind == MusicStep::Kind::Rest) continue;
                    // The transpose moves scale degrees and so stays in the key; the shift is
                    // added afterwards in semitones. In Major, degree 4 transposed by 3 is degree
                    // 7, 12 semitones up; with root 62 that is note 74, about 587 Hz.
                    const int semitones =
                        DegreeSemitones(scale, step.degree + section.transpose) + step.shift;
                    score.notes.push_back({at + static_cast<int>(s), 1, instrument,
                                           MidiToHz(static_cast<float>(root + semitones))});
                    last = score.notes.size() - 1;
                }
            }
            at += static_cast<int>(length);
        }
    }
    // Keeps the loop at least one step long even when no section added any.
    score.lengthSteps = std::max(1, at);
    // Notes were appended pattern by pattern, so their steps jump back. The stable sort keeps
    // notes of the same step in the order the section lists its patterns.
    std::stable_sort(score.notes.begin(), score.notes.end(),
                     [](const MusicNote& a, const MusicNote& b) { return a.step < b.step; });
    return score;
}

}  // namespace lw
