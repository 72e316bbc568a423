#pragma once
// The window's sound device: SDL2_mixer opens the system's audio output (44.1 kHz, stereo, float) and
// calls back for every buffer it needs; the callback fills it from the game's AudioMixer on SDL's audio
// thread. The mixing itself is the mixer's own, the same as in headless recordings. SDL2_mixer is loaded
// by Start (the audio service calls it on a thread of its own), so that a program that never opens its
// sound never loads the library and the codecs it links.

#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace lw {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False with SDL's reason when there is no audio driver or device (a server, a muted machine) or
    // SDL2_mixer cannot be loaded.
    bool Start(AudioMixer& mixer, std::string& error) override;
    void Stop() override;
    double busySeconds() const override { return busyNanos_.load() * 1e-9; }
    double mixedSeconds() const override;

private:
    static void Fill(void* self, unsigned char* stream, int bytes);

    struct Mixer;  // SDL2_mixer's entry points, once loaded
    std::unique_ptr<Mixer> sdlMixer_;
    AudioMixer* mixer_ = nullptr;
    bool open_ = false;
    bool ownsSubsystem_ = false;
    int rate_ = 44100;
    std::atomic<long long> busyNanos_{0};
    std::atomic<long long> framesMixed_{0};
};

}  // namespace lw
