/*
 * Keeps the game's volumes, mute, pause and current track, and passes them on whenever a mixer
 * exists, so settings made before opening are not lost. Opening builds the mixer, hands it that
 * state and fills its bank; Play then looks up an effect's bank index, varies pitch and gain, and
 * queues it. The indices are given out before rendering and must match the order of the rendered
 * bank. Open's thread uses the mixer, so it has to be joined before the mixer goes.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/asset/AssetDatabase.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundMixSettings.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lw {

AudioService::AudioService() {
    if (const SoundMixSettings* mix = SoundMixSettings::inst()) {
        volumes_[0] = mix->masterVolume;
        volumes_[1] = mix->effectsVolume;
        volumes_[2] = mix->musicVolume;
    }
    // The listener captures this, so the destructor has to remove it.
    if (Engine* engine = Engine::TryGet())
        pauseListener_ = engine->onApplicationPause.Add([this](bool background) { SetPaused(background); });
}

AudioService::~AudioService() {
    Close();
    if (Engine* engine = Engine::TryGet(); engine && pauseListener_)
        engine->onApplicationPause.Remove(pauseListener_);
}

// Runs on the caller's thread before any rendering, so Play can look up indices while Open's
// thread works. Plays that early meet an empty bank and the mixer ignores them.
std::vector<const SoundEffect*> AudioService::IndexEffects() {
    std::vector<const SoundEffect*> effects;
    bankIndex_.clear();
    if (AssetDatabase* db = AssetDatabase::Current()) {
        for (const SoundEffect* effect : db->All<SoundEffect>()) {
            bankIndex_[effect] = static_cast<int>(effects.size());
            effects.push_back(effect);
        }
    }
    return effects;
}

std::vector<MixerSound> AudioService::RenderBank(const std::vector<const SoundEffect*>& effects) {
    std::vector<MixerSound> bank;
    bank.reserve(effects.size());
    uint32_t seed = 1;
    for (const SoundEffect* effect : effects) {
        std::vector<float> samples = Synth::Render(effect->layers, 1, Synth::kSampleRate, seed++);
        // The effect's own volume is baked into the samples, so the gain Play sends carries only
        // the variation and the share for repeated copies.
        for (float& s : samples) s = std::isfinite(s) ? s * effect->volume : 0.0f;
        // Every effect gets an entry, even with an empty clip; leaving one out would shift the
        // indices after it.
        bank.push_back({std::make_shared<const AudioClip>(effect->name, std::move(samples)), effect->kind,
                        effect->maxCopies});
    }
    return bank;
}

void AudioService::MakeMixer() {
    mixer_ = std::make_unique<AudioMixer>(std::vector<MixerSound>{}, Synth::kSampleRate);
    if (const SoundMixSettings* mix = SoundMixSettings::inst()) {
        for (int k = 0; k < kSoundKindCount; ++k)
            mixer_->SetVoiceBudget(static_cast<SoundKind>(k), mix->VoicesOf(static_cast<SoundKind>(k)));
        mixer_->SetLimiter(mix->limiterThreshold, mix->limiterRelease);
    }
    SendVolumes();
    mixer_->SetMuted(muted_);
    mixer_->SetPaused(paused_);
    // Picks up a track chosen before the mixer existed. The mixer raises the fade of 0 to its
    // minimum of 10 ms.
    SendMusic(0);
}

void AudioService::Open(AudioDevice* device) {
    if (mixer_) return;
    MakeMixer();
    Engine* engine = Engine::TryGet();
    MainThreadQueue* log = engine ? &engine->mainThread() : nullptr;
    // The effects are read-only designer data for the whole run; the list is the thread's own copy.
    renderer_ = std::thread([this, device, log, effects = IndexEffects()] {
        std::string error;
        // The device starts on an empty bank, so music need not wait for the effects. device_ is
        // set only on success, so Close stops only a device that started.
        if (device && device->Start(*mixer_, error)) {
            device_ = device;
        } else if (device) {
            deviceError_ = error;
            std::string line = "sound: " + error + "; the game plays silent";
            if (log)
                log->Post([line] { Log::Warning(line); });
            else
                Log::Warning(line);
            return;  // nothing will ever be heard: the clips (megabytes of samples) are not made
        }
        const auto start = std::chrono::steady_clock::now();
        // The bank is finished before it is queued, so the mixer never sees it half filled.
        mixer_->SetBank(RenderBank(effects));
        renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
}

// Renders on the calling thread. The bank then waits in the mixer's queue, so bankSize() stays 0
// until the first Mix.
void AudioService::OpenOffline() {
    if (mixer_) return;
    MakeMixer();
    const auto start = std::chrono::steady_clock::now();
    mixer_->SetBank(RenderBank(IndexEffects()));
    renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AudioService::WaitForOpen() {
    if (renderer_.joinable()) renderer_.join();
}

void AudioService::Close() {
    // The order matters: the thread may still be setting device_ or using the mixer, and the
    // device pulls from the mixer until it is stopped. The track and its compiled score are kept,
    // so opening again resumes the music.
    WaitForOpen();
    if (device_) device_->Stop();
    device_ = nullptr;
    mixer_.reset();
    bankIndex_.clear();
}

float AudioService::Draw() {
    // This xorshift needs a nonzero state and never turns one into zero. The upper 24 bits divided
    // by 2^24 give 0 to just under 1.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void AudioService::Record(std::string name, bool music, SoundKind kind) {
    if (!recording_) return;
    Played p;
    if (Engine* engine = Engine::TryGet()) {
        p.frame = engine->time().frameCount;
        p.time = engine->time().time;
    }
    p.name = std::move(name);
    p.music = music;
    p.kind = kind;
    // Tells of mute and pause only: a play the mixer turns away later is still marked as heard.
    p.heard = !muted_ && !paused_;
    played_.Add(std::move(p));
}

void AudioService::Play(const SoundEffect* effect) {
    if (!effect) return;
    // Recorded ahead of the early returns, so a run without a mixer lists it too.
    Record(effect->name, false, effect->kind);
    if (!mixer_ || muted_ || paused_) return;
    auto it = bankIndex_.find(effect);
    if (it == bankIndex_.end()) return;
    // Up or down by up to the variation, and a little quieter by up to its share.
    const float semitones = (Draw() * 2 - 1) * effect->pitchVariation;
    float gain = 1 - Draw() * effect->volumeVariation;
    Engine* engine = Engine::TryGet();
    const int64_t frame = engine ? engine->time().frameCount : 0;
    Burst& burst = bursts_[effect];
    // Three copies in one frame have their gains divided by 1, 2 and 3; the first copy in a later
    // frame is back at 1.
    burst.count = burst.frame == frame ? burst.count + 1 : 1;
    burst.frame = frame;
    gain /= static_cast<float>(burst.count);
    mixer_->Play(it->second, gain, std::exp2(semitones / 12.0f));
}

// True means the effect exists, not that it could be heard.
bool AudioService::Play(std::string_view effectName) {
    AssetDatabase* db = AssetDatabase::Current();
    const SoundEffect* effect = db ? db->Find<SoundEffect>(effectName) : nullptr;
    Play(effect);
    return effect != nullptr;
}

void AudioService::PlayMusic(const MusicTrack* track, float fadeSeconds) {
    if (track == music_) return;
    // Set even without a mixer, so that MakeMixer can start the track later.
    music_ = track;
    Record(track ? track->name : std::string(), true, SoundKind::World);
    if (fadeSeconds < 0) {
        const SoundMixSettings* mix = SoundMixSettings::inst();
        fadeSeconds = mix ? mix->musicFade : 1.5f;
    }
    SendMusic(fadeSeconds);
}

void AudioService::SendMusic(float fadeSeconds) {
    if (!mixer_) return;
    std::shared_ptr<const MusicScore> score;
    if (music_) {
        auto& cached = scores_[music_];
        // Compiled once per track and kept: the mixer recognises the loop that plays by its score
        // pointer, so the same track must bring the same pointer.
        if (!cached) cached = std::make_shared<const MusicScore>(music_->Compile());
        score = cached;
    }
    mixer_->PlayMusic(std::move(score), fadeSeconds);
}

void AudioService::SendVolumes() {
    if (mixer_) mixer_->SetVolumes(volumes_[0], volumes_[1], volumes_[2]);
}

void AudioService::SetVolume(AudioBus bus, float volume) {
    volumes_[static_cast<int>(bus)] = std::clamp(volume, 0.0f, 1.0f);
    SendVolumes();
}

void AudioService::SetMuted(bool muted) {
    muted_ = muted;
    if (mixer_) mixer_->SetMuted(muted);
}

void AudioService::SetPaused(bool paused) {
    paused_ = paused;
    if (mixer_) mixer_->SetPaused(paused);
}

std::vector<AudioService::Played> AudioService::TakePlayed(size_t* dropped) {
    return played_.Take(dropped);
}

}  // namespace lw
