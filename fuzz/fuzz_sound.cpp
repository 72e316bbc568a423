// Feeds arbitrary bytes to the sound's designer data: effects and music loops. Whatever loads must render
// and play without a crash and without a sample that is not a number, and a loop's notes must lie inside
// the loop.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/asset/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {

void CheckFinite(const std::vector<float>& samples) {
    for (float s : samples)
        if (!std::isfinite(s)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lw;
    static bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;

    AssetDatabase db;
    db.RegisterType<SoundEffect>("SoundEffect");
    db.RegisterType<MusicTrack>("MusicTrack");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    AssetLoadResult result = db.LoadFromString(text, "assets/audio/Input.json");
    if (!result.ok) {
        if (result.error.empty()) std::abort();  // a failure must say why
        return 0;
    }

    // The first 4096 samples of every layer (a layer may be long), and a short mix of them all.
    std::vector<MixerSound> bank;
    for (const SoundEffect* effect : db.All<SoundEffect>()) {
        std::vector<float> samples(4096, 0.0f);
        for (const SynthLayer& layer : effect->layers) {
            SynthVoice voice;
            voice.Start(layer, 1, Synth::kSampleRate, 1);
            voice.Mix(samples.data(), static_cast<int>(samples.size()), effect->volume);
        }
        CheckFinite(samples);
        bank.push_back(
            {std::make_shared<const AudioClip>(effect->name, samples), effect->kind, effect->maxCopies});
    }
    AudioMixer mixer(bank);
    for (int i = 0; i < static_cast<int>(bank.size()); ++i) mixer.Play(i, 1, 1.5f);

    for (const MusicTrack* track : db.All<MusicTrack>()) {
        auto score = std::make_shared<const MusicScore>(track->Compile());
        for (const MusicNote& note : score->notes)
            if (note.step < 0 || note.step >= score->lengthSteps || note.length < 1 || note.instrument < 0 ||
                note.instrument >= static_cast<int>(score->instruments.size()) ||
                !std::isfinite(note.frequency))
                std::abort();
        mixer.PlayMusic(score, 0);
    }
    std::vector<float> out(2 * 2048);
    mixer.Mix(out.data(), 2048);
    CheckFinite(out);
    for (float s : out)
        if (std::fabs(s) > 1.0f) std::abort();  // the limiter holds every sample under full scale
    return 0;
}
