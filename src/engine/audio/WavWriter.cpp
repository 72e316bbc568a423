/*
 * Streams float samples to disk as 16-bit WAV. Open writes a header with a data size of 0, Write
 * appends samples behind it and counts frames, and Close goes back to the start and writes the
 * header again with the real size. A stream error during writing is kept in failed_ and comes out
 * only as the result of Close.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace lw {

namespace {

void Put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void Header(std::FILE* f, int rate, int channels, uint32_t dataBytes) {
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header, hence 36
    // plus the data.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, static_cast<uint16_t>(channels));
    Put32(f, static_cast<uint32_t>(rate));
    Put32(f, static_cast<uint32_t>(rate * channels * 2));
    Put16(f, static_cast<uint16_t>(channels * 2));
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    rate_ = sampleRate;
    channels_ = std::clamp(channels, 1, 2);
    frames_ = 0;
    failed_ = false;
    Header(file_, rate_, channels_, 0);
    return true;
}

void WavWriter::Write(const float* samples, int frames, int channels) {
    if (!file_ || frames <= 0) return;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels_; ++c) {
            // A mono block fills both sides of a stereo file: with channels 1, c = 1 reads index
            // min(1, 0) = 0 again.
            const float s = samples[static_cast<std::ptrdiff_t>(i) * channels + std::min(c, channels - 1)];
            // NaN would pass through clamp and has no defined lround result, so non-finite samples
            // become silence.
            const float clamped = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
            Put16(file_, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
        }
    }
    frames_ += frames;
    failed_ = failed_ || std::ferror(file_) != 0;
}

bool WavWriter::Close() {
    if (!file_) return !failed_;
    const uint32_t bytes = static_cast<uint32_t>(frames_ * channels_ * 2);
    std::fseek(file_, 0, SEEK_SET);
    Header(file_, rate_, channels_, bytes);
    failed_ = failed_ || std::ferror(file_) != 0;
    // fclose stands left of || so that it runs even after an earlier failure; it also flushes
    // buffered bytes, which can fail.
    failed_ = std::fclose(file_) != 0 || failed_;
    file_ = nullptr;
    return !failed_;
}

}  // namespace lw
