#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <chrono>

#include "engine/audio/AudioMixer.h"

namespace lw {

namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz: short enough for a tap to feel immediate

}  // namespace

SdlAudioDevice::SdlAudioDevice() = default;

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
}

bool SdlAudioDevice::Start(AudioMixer& mixer, std::string& error) {
    Stop();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio driver (") + SDL_GetError() + ")";
            return false;
        }
        ownsSubsystem_ = true;
    }
    // No changes allowed: SDL converts to the device's own format behind the callback if it must.
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(AudioMixer::kChannels);
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Fill;
    want.userdata = this;
    mixer_ = &mixer;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        Stop();
        return false;
    }
    open_ = true;
    rate_ = mixer.sampleRate();
    busyNanos_ = 0;
    framesMixed_ = 0;
    // The callback fills the whole output buffer: the game's mixer plays everything through it.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Fill(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const auto start = std::chrono::steady_clock::now();
    const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    device->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
    device->framesMixed_ += frames;
    device->busyNanos_ +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
}

double SdlAudioDevice::mixedSeconds() const {
    return static_cast<double>(framesMixed_.load()) / rate_;
}

void SdlAudioDevice::Stop() {
    open_ = false;
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback in flight
    device_ = 0;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    mixer_ = nullptr;
}

}  // namespace lw
