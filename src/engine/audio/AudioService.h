#pragma once
// The game's sound, one per engine (Engine::Service<AudioService>()): named effects with a little random
// pitch and volume on every play, music loops that cross-fade, master, effects and music volumes, mute,
// and a pause while the game is in the background (the engine's onApplicationPause).
//
// Open makes the mixer and, on a thread of its own, opens the device (which then pulls from the mixer on
// its own thread) and renders every SoundEffect of the asset database into the mixer's bank, so that the
// window's first frame waits for neither (effects asked for before the bank is there, in the first few
// hundred milliseconds before anyone could tap, are skipped). Without Open (headless runs) nothing is
// rendered and
// nothing plays; with recording on, every play is listed all the same, so that tests and the driver can
// see what would have played. OpenOffline makes the mixer without a device, for recordings of a headless
// run pulled frame by frame.
//
// Copies of one effect asked for in the same frame (an area attack striking five enemies) would add up to
// one loud clap: the n-th copy of a frame plays at 1/n of its level.
//
// The variation draws from the service's own random source: the game's seeded draws are the same with
// sound or without.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/SoundEffect.h"
#include "engine/core/RecentRecords.h"
#include "engine/signal/Signal.h"

namespace lw {

class AudioDevice;
class AudioMixer;
struct MixerSound;
struct MusicScore;
struct MusicTrack;

enum class AudioBus { Master = 0, Effects = 1, Music = 2 };

class AudioService {
public:
    // One play, as the game asked for it.
    struct Played {
        int64_t frame = 0;
        double time = 0;  // game time
        std::string name;
        bool music = false;  // a music loop started (or "" faded out)
        SoundKind kind = SoundKind::World;
        bool heard = true;  // false when muted or in the background
    };

    AudioService();
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // Starts `device` (null: none) and renders the effects, on a thread of its own. A device that will not
    // start leaves the game silent, with no effects rendered, and its reason goes to the log once (on the
    // main thread's next frame).
    void Open(AudioDevice* device);
    // Waits until Open's thread is done (tests, shutdown).
    void WaitForOpen();
    // After WaitForOpen: why the device did not start; empty when it did or there was none.
    const std::string& deviceError() const { return deviceError_; }
    // The mixer alone with its bank rendered before this returns, for a caller that pulls from it itself.
    void OpenOffline();
    // Stops the device and lets the mixer go.
    void Close();
    // The mixer after Open or OpenOffline, else null.
    AudioMixer* mixer() { return mixer_.get(); }

    // Plays an effect (null or an effect that was not loaded: nothing).
    void Play(const SoundEffect* effect);
    // Plays the loaded effect of that name; false when there is none.
    bool Play(std::string_view effectName);
    // Cross-fades to `track` (null fades the music out) over `fadeSeconds`, or the mix settings' fade
    // when negative. Asking for the loop that plays changes nothing.
    void PlayMusic(const MusicTrack* track, float fadeSeconds = -1);
    const MusicTrack* music() const { return music_; }

    void SetVolume(AudioBus bus, float volume);
    float volume(AudioBus bus) const { return volumes_[static_cast<int>(bus)]; }
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    // The game went to the background (true) or came back.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Keeps the list of plays for TakePlayed (off by default, so long headless runs keep nothing); the
    // list keeps the latest this many.
    static constexpr size_t kMaxRecorded = 10000;
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    // The plays since the last call, oldest first; `dropped` receives how many older ones the list
    // dropped meanwhile.
    std::vector<Played> TakePlayed(size_t* dropped = nullptr);

    // How long rendering the effects took, in seconds (after WaitForOpen, or after OpenOffline).
    double renderSeconds() const { return renderSeconds_; }

private:
    void MakeMixer();
    // Every loaded effect's place in the bank (fixed before any is rendered) and the effects in that order.
    std::vector<const SoundEffect*> IndexEffects();
    static std::vector<MixerSound> RenderBank(const std::vector<const SoundEffect*>& effects);
    void Record(std::string name, bool music, SoundKind kind);
    void SendVolumes();
    void SendMusic(float fadeSeconds);
    float Draw();  // 0..1 from the service's own source

    std::unique_ptr<AudioMixer> mixer_;
    std::thread renderer_;
    AudioDevice* device_ = nullptr;  // the one that started; set on Open's thread, read after it
    std::string deviceError_;
    std::unordered_map<const SoundEffect*, int> bankIndex_;
    struct Burst {
        int64_t frame = -1;
        int count = 0;
    };
    std::unordered_map<const SoundEffect*, Burst> bursts_;  // copies asked for in the latest frame
    std::unordered_map<const MusicTrack*, std::shared_ptr<const MusicScore>> scores_;
    const MusicTrack* music_ = nullptr;
    float volumes_[3] = {1, 1, 1};
    bool muted_ = false;
    bool paused_ = false;
    bool recording_ = false;
    RecentRecords<Played> played_{kMaxRecorded};
    uint32_t random_ = 0x2545F491u;
    std::atomic<double> renderSeconds_{0};
    ListenerToken pauseListener_;
};

}  // namespace lw
