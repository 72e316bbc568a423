#pragma once
// A headless run's sound in a WAV file: the audio service's mixer, with no device, is pulled once a frame
// for as much sound as the frame lasted, exactly as the window's device would pull it, and the samples
// from `fromSeconds` into the run on are written out (mono, 16 bit). Used for listening to a fight
// without a window (`loopwarden --headless --record-audio FILE`).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "engine/signal/Signal.h"

namespace lw {

class AudioService;
class Engine;

class AudioRecording {
public:
    AudioRecording(Engine& engine, AudioService& sound);
    ~AudioRecording();
    AudioRecording(const AudioRecording&) = delete;
    AudioRecording& operator=(const AudioRecording&) = delete;

    // Opens the file and starts pulling at the end of every frame. False with a reason on a bad file.
    bool Start(const std::string& file, double fromSeconds, std::string& error);
    // Finishes the file; true when all of it was written.
    bool Finish();
    double secondsWritten() const;

private:
    void Pull();

    Engine& engine_;
    AudioService& sound_;
    WavWriter wav_;
    ListenerToken hook_;
    double from_ = 0;
    double owed_ = 0;  // samples the frames have asked for and not yet pulled
    int64_t pulled_ = 0;
    int rate_ = 44100;
    std::vector<float> buffer_;
};

}  // namespace lw
