#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>

#include "engine/audio/AudioMixer.h"

namespace lw {

namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms at 44.1 kHz: short enough for a tap to feel immediate

// SDL2_mixer and the codec libraries it brings (some forty) are loaded when the window opens its sound, on
// the sound's own thread, instead of at every start of the program: headless runs never load them.
const char* const kMixerLibraries[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "SDL2_mixer.dll",
                                       "libSDL2_mixer-2.0.0.dylib"};

template <class F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return out != nullptr;
}

}  // namespace

struct SdlAudioDevice::Mixer {
    void* library = nullptr;
    decltype(&Mix_OpenAudioDevice) open = nullptr;
    decltype(&Mix_HookMusic) hook = nullptr;
    decltype(&Mix_CloseAudio) close = nullptr;

    bool Load(std::string& error) {
        for (const char* name : kMixerLibraries)
            if ((library = SDL_LoadObject(name))) break;
        if (!library) {
            error = std::string("SDL2_mixer is not installed (") + SDL_GetError() + ")";
            return false;
        }
        if (Bind(library, "Mix_OpenAudioDevice", open) && Bind(library, "Mix_HookMusic", hook) &&
            Bind(library, "Mix_CloseAudio", close))
            return true;
        error = std::string("SDL2_mixer is too old (") + SDL_GetError() + ")";
        Unload();
        return false;
    }
    void Unload() {
        if (library) SDL_UnloadObject(library);
        library = nullptr;
    }
};

SdlAudioDevice::SdlAudioDevice() : sdlMixer_(std::make_unique<Mixer>()) {}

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
    if (!sdlMixer_->library && !sdlMixer_->Load(error)) {
        Stop();
        return false;
    }
    // No changes allowed: SDL converts to the device's own format behind the callback if it must.
    if (sdlMixer_->open(mixer.sampleRate(), AUDIO_F32SYS, AudioMixer::kChannels, kBufferFrames, nullptr, 0) !=
        0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        Stop();
        return false;
    }
    open_ = true;
    mixer_ = &mixer;
    rate_ = mixer.sampleRate();
    busyNanos_ = 0;
    framesMixed_ = 0;
    // The music hook receives the whole output buffer: the game's mixer plays everything through it.
    sdlMixer_->hook(&SdlAudioDevice::Fill, this);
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
        sdlMixer_->hook(nullptr, nullptr);  // waits for a callback in flight (SDL locks the device)
        sdlMixer_->close();
        open_ = false;
    }
    sdlMixer_->Unload();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    mixer_ = nullptr;
}

}  // namespace lw
