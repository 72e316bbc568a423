#pragma once
// Writes 16-bit PCM WAV files a block at a time (recordings of the mixer, rendered effects for the docs).
// The header's sizes are filled in by Close.

#include <cstdint>
#include <cstdio>
#include <string>

namespace lw {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False with a reason when the file cannot be made.
    bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
    // `frames` frames of `channels` interleaved samples in -1..1 (outside is clamped). When the file has
    // fewer channels than `channels`, the first ones are kept.
    void Write(const float* samples, int frames, int channels);
    // Finishes the header; true when everything was written.
    bool Close();
    bool open() const { return file_ != nullptr; }
    int64_t framesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    int channels_ = 1;
    int rate_ = 44100;
    int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace lw
