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

namespace lw {

namespace {
// A driver that never asks keeps at most this many plays; the oldest go first.
constexpr size_t kMaxKept = 10000;
}  // namespace

AudioService::AudioService() {
    if (const SoundMixSettings* mix = SoundMixSettings::inst()) {
        volumes_[0] = mix->masterVolume;
        volumes_[1] = mix->effectsVolume;
        volumes_[2] = mix->musicVolume;
    }
    if (Engine* engine = Engine::TryGet())
        pauseListener_ = engine->onApplicationPause.Add([this](bool background) { SetPaused(background); });
}

AudioService::~AudioService() {
    Close();
    if (Engine* engine = Engine::TryGet(); engine && pauseListener_)
        engine->onApplicationPause.Remove(pauseListener_);
}

void AudioService::MakeMixer() {
    if (mixer_) return;
    const auto start = std::chrono::steady_clock::now();
    std::vector<MixerSound> bank;
    bankIndex_.clear();
    if (AssetDatabase* db = AssetDatabase::Current()) {
        uint32_t seed = 1;
        for (const SoundEffect* effect : db->All<SoundEffect>()) {
            std::vector<float> samples = Synth::Render(effect->layers, 1, Synth::kSampleRate, seed++);
            for (float& s : samples) s = std::isfinite(s) ? s * effect->volume : 0.0f;
            bankIndex_[effect] = static_cast<int>(bank.size());
            bank.push_back({std::make_shared<const AudioClip>(effect->name, std::move(samples)), effect->kind,
                            effect->maxCopies});
        }
    }
    mixer_ = std::make_unique<AudioMixer>(std::move(bank), Synth::kSampleRate);
    if (const SoundMixSettings* mix = SoundMixSettings::inst()) {
        for (int k = 0; k < kSoundKindCount; ++k)
            mixer_->SetVoiceBudget(static_cast<SoundKind>(k), mix->VoicesOf(static_cast<SoundKind>(k)));
        mixer_->SetLimiter(mix->limiterThreshold, mix->limiterRelease);
    }
    SendVolumes();
    mixer_->SetMuted(muted_);
    mixer_->SetPaused(paused_);
    SendMusic(0);
    renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool AudioService::Open(AudioDevice* device, std::string& error) {
    MakeMixer();
    if (!device) return true;
    if (!device->Start(*mixer_, error)) return false;
    device_ = device;
    return true;
}

void AudioService::OpenOffline() {
    MakeMixer();
}

void AudioService::Close() {
    if (device_) device_->Stop();
    device_ = nullptr;
    mixer_.reset();
    bankIndex_.clear();
}

float AudioService::Draw() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / 16777216.0f;
}

void AudioService::Record(std::string name, bool music, SoundKind kind) {
    if (!recording_) return;
    if (played_.size() >= kMaxKept) played_.erase(played_.begin(), played_.begin() + kMaxKept / 10);
    Played p;
    if (Engine* engine = Engine::TryGet()) {
        p.frame = engine->time().frameCount;
        p.time = engine->time().time;
    }
    p.name = std::move(name);
    p.music = music;
    p.kind = kind;
    p.heard = !muted_ && !paused_;
    played_.push_back(std::move(p));
}

void AudioService::Play(const SoundEffect* effect) {
    if (!effect) return;
    Record(effect->name, false, effect->kind);
    if (!mixer_ || muted_ || paused_) return;
    auto it = bankIndex_.find(effect);
    if (it == bankIndex_.end()) return;
    // Up or down by up to the variation, and a little quieter by up to its share.
    const float semitones = (Draw() * 2 - 1) * effect->pitchVariation;
    const float gain = 1 - Draw() * effect->volumeVariation;
    mixer_->Play(it->second, gain, std::exp2(semitones / 12.0f));
}

bool AudioService::Play(std::string_view effectName) {
    AssetDatabase* db = AssetDatabase::Current();
    const SoundEffect* effect = db ? db->Find<SoundEffect>(effectName) : nullptr;
    Play(effect);
    return effect != nullptr;
}

void AudioService::PlayMusic(const MusicTrack* track, float fadeSeconds) {
    if (track == music_) return;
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

std::vector<AudioService::Played> AudioService::TakePlayed() {
    std::vector<Played> out;
    out.swap(played_);
    return out;
}

}  // namespace lw
