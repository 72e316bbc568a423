#pragma once
// What the audio service needs from a sound device: something that, once started, keeps asking a mixer for
// stereo samples on its own thread. The window's backend opens the system's device through SDL; a
// program without a device plays nothing.

#include <string>

namespace lw {

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Opens the device and starts pulling from `mixer` at its sample rate. False with a reason when there
    // is no device to open; nothing is pulled then.
    virtual bool Start(AudioMixer& mixer, std::string& error) = 0;
    // Stops pulling; the mixer may be destroyed afterwards.
    virtual void Stop() = 0;
    // Seconds of the audio thread's time spent mixing, and seconds of sound it mixed, since the start.
    virtual double busySeconds() const { return 0; }
    virtual double mixedSeconds() const { return 0; }
};

}  // namespace lw
