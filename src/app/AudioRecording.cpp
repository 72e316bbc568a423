/*
 * Pulls the mixer once at the end of each engine frame and writes the wanted part to a WAV file.
 * Start must succeed before any sound is taken, and Finish, which the destructor also calls,
 * unhooks the pull before closing the file.
 */
#include "app/AudioRecording.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"

namespace lw {

AudioRecording::AudioRecording(Engine& engine, AudioService& sound) : engine_(engine), sound_(sound) {}

AudioRecording::~AudioRecording() {
    Finish();
}

bool AudioRecording::Start(const std::string& file, double fromSeconds, std::string& error) {
    // The mixer must exist before the next line asks it for its sample rate.
    sound_.OpenOffline();
    if (!wav_.Open(file, sound_.mixer()->sampleRate(), 1, error)) return false;
    from_ = fromSeconds;
    rate_ = sound_.mixer()->sampleRate();
    hook_ = engine_.AddFrameHook(FrameStage::EndFrame, [this] { Pull(); });
    return true;
}

void AudioRecording::Pull() {
    AudioMixer* mixer = sound_.mixer();
    if (!mixer) return;
    const int rate = mixer->sampleRate();
    // The fraction of a sample left over is carried to the next frame, so rounding never adds up:
    // 220.5 owed gives 220 now and 221 next time.
    owed_ += engine_.time().unscaledDeltaTime * rate;
    const int frames = static_cast<int>(std::floor(owed_));
    if (frames <= 0) return;
    owed_ -= frames;
    buffer_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
    mixer->Mix(buffer_.data(), frames);
    // Only whole frames from the start time on go to the file; the mix before it still ran, so the music
    // and the ringing sounds are where they would be.
    const int64_t firstKept = static_cast<int64_t>(std::llround(from_ * rate));
    // With firstKept at 1000 and pulled_ at 700, a pull of 735 skips 300 and writes 435.
    const int64_t skip = std::max<int64_t>(0, std::min<int64_t>(frames, firstKept - pulled_));
    pulled_ += frames;
    if (skip < frames)
        wav_.Write(buffer_.data() + skip * AudioMixer::kChannels, frames - static_cast<int>(skip),
                   AudioMixer::kChannels);
}

bool AudioRecording::Finish() {
    // The hook captures `this`, so it must not outlive the object.
    if (hook_) engine_.RemoveFrameHook(FrameStage::EndFrame, hook_);
    hook_ = {};
    return wav_.Close();
}

double AudioRecording::secondsWritten() const {
    return static_cast<double>(wav_.framesWritten()) / rate_;
}

}  // namespace lw
