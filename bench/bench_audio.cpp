// The sound's two costs. BM_SoundBankRender: every shipped effect rendered into the mixer's bank, which the
// window does once as it opens, on a thread of its own beside the start-up. BM_AudioMixFrame: one 1/60 s
// frame of a busy fight mixed on the audio thread: the boss loop playing and a new hit, block, dodge or death
// every frame, with the copy caps and voice budgets of the shipped mix settings. Its `frame_share_pct` is the
// audio thread's time as a share of the 16.7 ms frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "content/GameScenes.h"
#include "content/SoundCueSettings.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/asset/ShippedAssets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"

#ifdef LW_HAS_WINDOW
#include "platform/sdl/SdlAudioDevice.h"
#endif

namespace {

struct ShippedSound {
    lw::AssetDatabase db;
    lw::Engine engine;
    ShippedSound() {
        lw::RegisterGameAssetTypes(db);
        db.LoadDirectory(lw::ShippedAssetsDirectory());
        lw::AssetDatabase::SetCurrent(&db);
    }
    ~ShippedSound() { lw::AssetDatabase::SetCurrent(nullptr); }
};

void BM_SoundBankRender(benchmark::State& state) {
    ShippedSound shipped;
    double seconds = 0;
    int effects = 0;
    for (auto _ : state) {
        lw::AudioService sound;
        sound.OpenOffline();
        seconds += sound.renderSeconds();
        state.PauseTiming();
        float frame[2];
        sound.mixer()->Mix(frame, 1);  // takes the bank in
        effects = sound.mixer()->bankSize();
        state.ResumeTiming();
    }
    state.counters["effects"] = effects;
    state.counters["render_ms"] = seconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoundBankRender)->Unit(benchmark::kMillisecond);

#ifdef LW_HAS_WINDOW
// What the window's start-up waits for: the mixer made and the thread that opens the device started
// (`open_ms`: how long that thread then took to open the system's device through SDL, or to find
// none; `device` is 1 when one opened). The effects render on the same thread after the device.
void BM_SoundOpen(benchmark::State& state) {
    ShippedSound shipped;
    bool opened = false;
    double openSeconds = 0;
    for (auto _ : state) {
        lw::SdlAudioDevice device;
        lw::AudioService sound;
        const auto start = std::chrono::steady_clock::now();
        sound.Open(&device);
        state.PauseTiming();
        sound.WaitForOpen();
        openSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
                       sound.renderSeconds();
        opened = sound.deviceError().empty();
        sound.Close();
        state.ResumeTiming();
    }
    state.counters["device"] = opened ? 1 : 0;
    state.counters["open_ms"] = openSeconds * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoundOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
#endif

void BM_AudioMixFrame(benchmark::State& state) {
    ShippedSound shipped;
    const lw::SoundCueSettings* cues = lw::SoundCueSettings::inst();
    if (!cues) return state.SkipWithError("no sound cues in the shipped data");
    lw::AudioService& sound = shipped.engine.Service<lw::AudioService>();
    sound.OpenOffline();
    sound.PlayMusic(cues->MusicOf("VerdantVale", true), 0);
    const lw::SoundEffect* fight[] = {cues->hitPlain.get(),   cues->hitFire.get(), cues->hitEarth.get(),
                                      cues->hitWater.get(),   cues->block.get(),   cues->dodge.get(),
                                      cues->enemyDeath.get(), cues->spawn.get()};
    constexpr int kFrame = 735;  // 1/60 s at 44.1 kHz
    std::vector<float> out(kFrame * lw::AudioMixer::kChannels);
    lw::AudioMixer& mixer = *sound.mixer();
    for (int warm = 0; warm < 120; ++warm) {
        sound.Play(fight[warm % 8]);
        mixer.Mix(out.data(), kFrame);
    }
    int i = 0;
    for (auto _ : state) {
        sound.Play(fight[i++ % 8]);
        mixer.Mix(out.data(), kFrame);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.stats().voices;
    // Seconds per frame mixed, over the frame's 1/60 s, in per cent.
    state.counters["frame_share_pct"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / (100.0 * 60.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AudioMixFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
