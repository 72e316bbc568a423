/*
 * Turns queued play, music and setting requests into interleaved stereo samples. The public
 * setters pack a Command and append it under the mutex; Mix later takes the queue and applies it
 * in order, so voices, decks and gains change on the mixing thread alone. Each block sums the
 * effect voices and the music decks into separate mono buffers, scales both by their own ramped
 * gains, passes the sum through the limiter and writes it to both channels. A voice names its
 * sound by bank index, so it must not outlive the bank it was started from.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace lw {

AudioMixer::Command AudioMixer::MakeCommand(Command::Type type, int index, float a, float b, float c) {
    Command command;
    command.type = type;
    command.index = index;
    command.a = a;
    command.b = b;
    command.c = c;
    return command;
}

AudioMixer::AudioMixer(std::vector<MixerSound> bank, int sampleRate)
    : bank_(std::move(bank)), rate_(sampleRate) {
    budget_.fill(kMaxVoices);
    gainSlope_ = 1.0f / (0.02f * static_cast<float>(rate_));  // silence to full in 20 ms
    // Applied directly instead of queued, so the limiter is set before the first Mix; rate_ must
    // already hold its value, because the release factor depends on it.
    Apply(MakeCommand(Command::Type::Limiter, 0, threshold_, 0.25f));
    effects_.resize(kBlock);
    music_.resize(kBlock);
    deck_.resize(kBlock);
}

void AudioMixer::Queue(Command command) {
    std::lock_guard lock(queueMutex_);
    queued_.push_back(std::move(command));
}

void AudioMixer::SetBank(std::vector<MixerSound> bank) {
    Command c = MakeCommand(Command::Type::Bank);
    c.bank = std::make_shared<std::vector<MixerSound>>(std::move(bank));
    Queue(std::move(c));
}

void AudioMixer::Play(int sound, float gain, float rate) {
    Queue(MakeCommand(Command::Type::Play, sound, gain, rate));
}

void AudioMixer::PlayMusic(std::shared_ptr<const MusicScore> score, float fadeSeconds) {
    Command c = MakeCommand(Command::Type::Music, 0, fadeSeconds);
    c.score = std::move(score);
    Queue(std::move(c));
}

void AudioMixer::SetVolumes(float master, float effects, float music) {
    Queue(MakeCommand(Command::Type::Volumes, 0, master, effects, music));
}

void AudioMixer::SetMuted(bool muted) {
    Command c = MakeCommand(Command::Type::Mute);
    c.flag = muted;
    Queue(std::move(c));
}

void AudioMixer::SetPaused(bool paused) {
    Command c = MakeCommand(Command::Type::Pause);
    c.flag = paused;
    Queue(std::move(c));
}

// The count travels as a float and is cast back in Apply. Lowering a budget stops nothing by
// itself: it counts when the next sound of that kind starts.
void AudioMixer::SetVoiceBudget(SoundKind kind, int voices) {
    Queue(MakeCommand(Command::Type::Budget, static_cast<int>(kind), static_cast<float>(voices)));
}

void AudioMixer::SetLimiter(float threshold, float releaseSeconds) {
    Queue(MakeCommand(Command::Type::Limiter, 0, threshold, releaseSeconds));
}

void AudioMixer::Apply(const Command& c) {
    switch (c.type) {
        case Command::Type::Play:
            StartVoice(c.index, c.a, c.b);
            break;
        case Command::Type::Music:
            StartMusic(c.score, c.a);
            break;
        case Command::Type::Volumes:
            master_ = std::clamp(c.a, 0.0f, 1.0f);
            effectsVolume_ = std::clamp(c.b, 0.0f, 1.0f);
            musicVolume_ = std::clamp(c.c, 0.0f, 1.0f);
            break;
        case Command::Type::Mute:
            muted_ = c.flag;
            break;
        case Command::Type::Pause:
            paused_ = c.flag;
            break;
        case Command::Type::Budget:
            if (c.index >= 0 && c.index < kSoundKindCount)
                budget_[static_cast<size_t>(c.index)] = std::clamp(static_cast<int>(c.a), 0, kMaxVoices);
            break;
        case Command::Type::Bank:
            // Voices index the old bank and read its clips, so they are freed before it goes. A
            // Play queued after the bank already finds the new entries, even within the same Mix.
            for (Voice& v : voices_) v.sound = -1;
            bank_ = std::move(*c.bank);
            break;
        case Command::Type::Limiter:
            threshold_ = std::clamp(c.a, 0.1f, 0.99f);
            // Decay factor per sample: after c.b seconds the envelope has fallen to 1/e, about 37
            // %. For 0.25 s at 44100 Hz it is exp(-1/11025), about 0.99991. The 1 ms floor
            // prevents a division by zero.
            release_ = std::exp(-1.0f / (std::max(0.001f, c.b) * static_cast<float>(rate_)));
            break;
    }
}

float AudioMixer::LoudnessOf(const Voice& v) const {
    return v.gain * bank_[static_cast<size_t>(v.sound)].clip->LoudnessAt(v.pos);
}

// Each pass counts the matching voices that are not fading and, at the limit, fades the quietest,
// which leaves it out of the next count. With five playing and a limit of 3, three fades leave two
// and the fourth pass returns true. With a limit of 0 and nothing playing there is no candidate,
// so the new sound is refused.
template <class Counts>
bool AudioMixer::MakeRoom(Counts counts, int limit, float loudness, int& dropped) {
    for (;;) {
        int n = 0;
        Voice* quietest = nullptr;
        float quietestLoudness = 0;
        for (Voice& v : voices_) {
            if (v.sound < 0 || v.fadeLeft >= 0 || !counts(v)) continue;
            ++n;
            const float l = LoudnessOf(v);
            if (!quietest || l < quietestLoudness) {
                quietest = &v;
                quietestLoudness = l;
            }
        }
        if (n < limit) return true;
        // Equal loudness keeps what already plays: no churn between identical copies.
        ++dropped;
        if (!quietest || quietestLoudness >= loudness) return false;
        // It sounds for 128 more samples, about 3 ms at 44100 Hz, but no longer counts towards a
        // limit.
        quietest->fadeLeft = kFadeOutSamples;
    }
}

void AudioMixer::StartVoice(int sound, float gain, float rate) {
    if (paused_ || sound < 0 || sound >= bankSize() || gain <= 0 || !(rate > 0)) return;
    const MixerSound& s = bank_[static_cast<size_t>(sound)];
    // MixVoices interpolates between two neighbouring samples, so a clip needs at least two. The
    // check also lets LoudnessOf and MixVoices use the clip of a playing voice without testing it
    // for null.
    if (!s.clip || s.clip->samples.size() < 2) return;
    const float loudness = gain * s.clip->LoudnessAt(0);
    // Limits are asked from narrow to wide: copies of this effect, voices of its kind, then all
    // voices.
    if (!MakeRoom([sound](const Voice& v) { return v.sound == sound; }, s.maxCopies, loudness,
                  stats_.droppedForCopies))
        return;
    const SoundKind kind = s.kind;
    if (!MakeRoom([this, kind](const Voice& v) { return bank_[static_cast<size_t>(v.sound)].kind == kind; },
                  budget_[static_cast<size_t>(kind)], loudness, stats_.droppedForBudget))
        return;
    if (!MakeRoom([](const Voice&) { return true; }, kMaxVoices, loudness, stats_.droppedForBudget)) return;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (v.sound < 0) {
            slot = &v;
            break;
        }
    if (!slot) {  // every spare slot holds a fade: cut the one nearest its end
        // Fewer than 48 of the 64 voices are unfaded here, so with no free slot at least 17 are
        // fading. Unfaded ones compare as INT32_MAX and are not picked.
        slot = &*std::min_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            const int fa = a.fadeLeft < 0 ? INT32_MAX : a.fadeLeft,
                      fb = b.fadeLeft < 0 ? INT32_MAX : b.fadeLeft;
            return fa < fb;
        });
    }
    *slot = Voice{sound, 0.0, std::min(rate, 8.0f), std::min(gain, 1.0f), -1};
}

void AudioMixer::StartMusic(std::shared_ptr<const MusicScore> score, float fadeSeconds) {
    Deck& current = decks_[static_cast<size_t>(currentDeck_)];
    // A loop already fading out has target 0, so asking for it again starts it afresh on the other
    // deck.
    if (score && current.sequencer.score() == score.get() && current.target > 0) return;
    const float fadeSamples = std::max(0.01f, fadeSeconds) * static_cast<float>(rate_);
    current.target = 0;
    // Measured from the present gain, so a deck caught at 0.5 reaches zero in the same time as one
    // at 1. The 0.001 floor keeps the step above zero.
    current.step = std::max(current.gain, 0.001f) / fadeSamples;
    if (!score) return;
    currentDeck_ = 1 - currentDeck_;
    Deck& next = decks_[static_cast<size_t>(currentDeck_)];
    next.sequencer.Play(std::move(score), static_cast<float>(rate_));
    next.gain = 0;
    next.target = 1;
    next.step = 1.0f / fadeSamples;
}

void AudioMixer::MixVoices(float* mono, int frames) {
    for (Voice& v : voices_) {
        if (v.sound < 0) continue;
        const std::vector<float>& samples = bank_[static_cast<size_t>(v.sound)].clip->samples;
        const double last = static_cast<double>(samples.size() - 1);
        for (int i = 0; i < frames; ++i) {
            // Tested before reading, so that at + 1 stays inside the clip: with 100 samples last
            // is 99, at is 98 at most and at + 1 is 99.
            if (v.pos >= last || v.fadeLeft == 0) {
                v.sound = -1;
                break;
            }
            const size_t at = static_cast<size_t>(v.pos);
            const float frac = static_cast<float>(v.pos - static_cast<double>(at));
            float s = samples[at] + (samples[at + 1] - samples[at]) * frac;
            s *= v.gain;
            // Runs from 128/128 down to 1/128; the next sample then finds fadeLeft at 0 and frees
            // the slot.
            if (v.fadeLeft > 0) s *= static_cast<float>(v.fadeLeft--) / kFadeOutSamples;
            mono[i] += s;
            v.pos += v.rate;
        }
    }
}

void AudioMixer::MixMusic(float* mono, int frames) {
    for (Deck& d : decks_) {
        if (!d.sequencer.score()) continue;
        // The sequencer adds its voices to the buffer, so each deck starts from zeroes. The deck's
        // gain is applied afterwards because it changes with every sample.
        std::fill(deck_.begin(), deck_.begin() + frames, 0.0f);
        d.sequencer.Mix(deck_.data(), frames, 1.0f);
        for (int i = 0; i < frames; ++i) {
            if (d.gain < d.target)
                d.gain = std::min(d.target, d.gain + d.step);
            else if (d.gain > d.target)
                d.gain = std::max(d.target, d.gain - d.step);
            mono[i] += deck_[static_cast<size_t>(i)] * d.gain;
        }
        // Dropping the score of a faded-out deck makes later blocks skip it. A deck just started
        // has target 1 and is kept.
        if (d.gain <= 0 && d.target <= 0) d.sequencer.Play(nullptr, static_cast<float>(rate_));
    }
}

void AudioMixer::MixBlock(float* out, int frames) {
    std::fill(effects_.begin(), effects_.begin() + frames, 0.0f);
    std::fill(music_.begin(), music_.begin() + frames, 0.0f);
    MixVoices(effects_.data(), frames);
    MixMusic(music_.data(), frames);
    // Mute and volumes move only the targets. The gains follow by at most gainSlope_ per sample,
    // so full to silent takes 882 samples at 44100 Hz.
    const float effectsTarget = muted_ ? 0 : master_ * effectsVolume_;
    const float musicTarget = muted_ ? 0 : master_ * musicVolume_;
    for (int i = 0; i < frames; ++i) {
        effectsGain_ += std::clamp(effectsTarget - effectsGain_, -gainSlope_, gainSlope_);
        musicGain_ += std::clamp(musicTarget - musicGain_, -gainSlope_, gainSlope_);
        float x =
            effects_[static_cast<size_t>(i)] * effectsGain_ + music_[static_cast<size_t>(i)] * musicGain_;
        // An infinite sample would leave the envelope infinite, and every later sample would be
        // scaled to zero.
        if (!std::isfinite(x)) x = 0;
        // Instant attack: the envelope is never below the sample, so the output never passes the threshold.
        const float a = std::fabs(x);
        envelope_ = std::max(a, envelope_ * release_);
        // With a threshold of 0.89, a sample of 1.78 lifts the envelope to 1.78 and comes out at
        // 0.89; a 0.5 right after it is still about halved. The clamp catches rounding.
        if (envelope_ > threshold_) {
            x = std::clamp(x * (threshold_ / envelope_), -threshold_, threshold_);
            ++stats_.limitedSamples;
        }
        stats_.loudestOut = std::max(stats_.loudestOut, std::fabs(x));
        out[2 * i] = x;
        out[2 * i + 1] = x;
    }
}

void AudioMixer::Mix(float* out, int frames) {
    {
        std::lock_guard lock(queueMutex_);
        // Only the swap happens under the lock, so callers are not held up while commands are
        // applied. The two vectors trade places and keep their storage.
        working_.swap(queued_);
    }
    for (const Command& c : working_) Apply(c);
    working_.clear();
    // Tested after the commands, since one of them may be the end of the pause. While paused, no
    // voice, fade or ramp advances and framesMixed stands still.
    if (paused_) {
        std::fill(out, out + static_cast<ptrdiff_t>(frames) * kChannels, 0.0f);
        return;
    }
    for (int done = 0; done < frames; done += kBlock)
        MixBlock(out + static_cast<ptrdiff_t>(done) * kChannels, std::min(kBlock, frames - done));
    stats_.framesMixed += frames;
}

MixerStats AudioMixer::stats() const {
    MixerStats s = stats_;
    s.voices = 0;
    for (const Voice& v : voices_) s.voices += v.sound >= 0 && v.fadeLeft < 0 ? 1 : 0;
    return s;
}

int AudioMixer::voicesOf(SoundKind kind) const {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.sound >= 0 && v.fadeLeft < 0 && bank_[static_cast<size_t>(v.sound)].kind == kind ? 1 : 0;
    return n;
}

int AudioMixer::copiesOf(int sound) const {
    int n = 0;
    for (const Voice& v : voices_) n += v.sound == sound && v.fadeLeft < 0 ? 1 : 0;
    return n;
}

// After a fade-out request currentDeck_ still names the fading deck, so its target decides whether
// a loop counts as playing.
const MusicScore* AudioMixer::music() const {
    const Deck& d = decks_[static_cast<size_t>(currentDeck_)];
    return d.target > 0 ? d.sequencer.score() : nullptr;
}

}  // namespace lw
