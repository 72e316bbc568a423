#pragma once
// The window's sound device: SDL opens the system's audio output (44.1 kHz, stereo, float) and calls back
// for every buffer it needs; the callback fills it from the game's AudioMixer on SDL's audio thread. The
// mixing itself is the mixer's own, the same as in headless recordings, so nothing else is needed: no
// mixing library, no codecs. Start runs on a thread of the audio service's own.

#include <SDL_audio.h>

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
    // the device cannot be opened.
    bool Start(AudioMixer& mixer, std::string& error) override;
    void Stop() override;
    double busySeconds() const override { return busyNanos_.load() * 1e-9; }
    double mixedSeconds() const override;

private:
    static void Fill(void* self, unsigned char* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    AudioMixer* mixer_ = nullptr;
    bool open_ = false;
    bool ownsSubsystem_ = false;
    int rate_ = 44100;
    std::atomic<long long> busyNanos_{0};
    std::atomic<long long> framesMixed_{0};
};

}  // namespace lw
