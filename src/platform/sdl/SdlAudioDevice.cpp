#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>

#include "engine/audio/AudioMixer.h"

namespace lw {

namespace {
constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz: short enough for a tap to feel immediate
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
    if (Mix_OpenAudioDevice(mixer.sampleRate(), AUDIO_F32SYS, AudioMixer::kChannels, kBufferFrames, nullptr,
                            0) != 0) {
        error = std::string("no audio device (") + Mix_GetError() + ")";
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    open_ = true;
    mixer_ = &mixer;
    rate_ = mixer.sampleRate();
    busyNanos_ = 0;
    framesMixed_ = 0;
    // The music hook receives the whole output buffer: the game's mixer plays everything through it.
    Mix_HookMusic(&SdlAudioDevice::Fill, this);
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
    if (open_) {
        Mix_HookMusic(nullptr, nullptr);  // waits for a callback in flight (SDL locks the device)
        Mix_CloseAudio();
        open_ = false;
    }
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    mixer_ = nullptr;
}

}  // namespace lw
