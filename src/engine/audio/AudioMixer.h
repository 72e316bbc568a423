#pragma once
// The game's own mixer: it plays rendered effects (at any pitch, by resampling) and music loops (live, from
// their scores), and turns them into the stereo stream the sound device asks for. The window's device and
// a headless recording pull from the same mixer, so a recording sounds like the game.
//
// Mixing rules, so that a busy fight does not become noise:
//   - each effect has a cap on copies sounding at once, and each kind of effect (SoundKind) a voice budget;
//     when a new sound would go over either, the quietest of the sounds it competes with makes way (with a
//     few milliseconds of fade), and that may be the new sound itself, which is then not played;
//   - music cross-fades between loops (two decks);
//   - master, effects and music volumes and mute move smoothly (no clicks);
//   - a limiter with an instant attack keeps every output sample within the limiter's threshold, below
//     full scale: the mix never clips.
//
// Threads: the calls above Mix may come from any thread; they are queued and take effect at the start of
// the next Mix, which runs on the audio thread. The read-outs at the bottom belong to the thread that
// mixes (tests and benchmarks call Mix themselves).

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/SoundEffect.h"

namespace lw {

// One effect of the mixer's bank.
struct MixerSound {
    std::shared_ptr<const AudioClip> clip;
    SoundKind kind = SoundKind::World;
    int maxCopies = 2;
};

struct MixerStats {
    int voices = 0;              // effect copies sounding now
    int droppedForCopies = 0;    // sounds that made way (a new one or one playing) for an effect's copy cap
    int droppedForBudget = 0;    // ... for a kind's voice budget or the mixer's voice count
    int64_t limitedSamples = 0;  // output samples the limiter turned down
    float loudestOut = 0;        // the loudest output sample so far
    int64_t framesMixed = 0;
};

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 48;  // effect copies at once, over every kind

    explicit AudioMixer(std::vector<MixerSound> bank, int sampleRate = 44100);
    // Replaces the bank (effects rendered while the device already plays): every effect copy stops.
    // Plays of entries the bank does not have yet are ignored.
    void SetBank(std::vector<MixerSound> bank);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Plays bank entry `sound` at `gain` (0..1) and `rate` (1: as rendered; 2: an octave up).
    void Play(int sound, float gain, float rate);
    // Cross-fades to `score` over `fadeSeconds`; null fades the music out. The loop that plays already
    // goes on undisturbed.
    void PlayMusic(std::shared_ptr<const MusicScore> score, float fadeSeconds);
    // Each 0..1; the effects and music volumes are under the master volume.
    void SetVolumes(float master, float effects, float music);
    void SetMuted(bool muted);
    // Paused, the mixer gives silence, keeps every sound where it was and ignores new effects.
    void SetPaused(bool paused);
    void SetVoiceBudget(SoundKind kind, int voices);
    // Output level the limiter holds the mix under (below 1), and how fast it lets go again.
    void SetLimiter(float threshold, float releaseSeconds);

    // Fills `frames` interleaved stereo frames.
    void Mix(float* out, int frames);

    int sampleRate() const { return rate_; }
    int bankSize() const { return static_cast<int>(bank_.size()); }
    const MixerSound& sound(int index) const { return bank_[static_cast<size_t>(index)]; }

    // Read-outs for the thread that mixes.
    MixerStats stats() const;
    int voicesOf(SoundKind kind) const;
    int copiesOf(int sound) const;
    // The loop playing (or fading in), or null.
    const MusicScore* music() const;
    bool paused() const { return paused_; }

private:
    static constexpr int kBlock = 512;  // frames mixed per pass
    static constexpr int kFadeOutSamples = 128;

    struct Command {
        enum class Type { Play, Music, Volumes, Mute, Pause, Budget, Limiter, Bank } type = Type::Play;
        int index = 0;
        float a = 0, b = 0, c = 0;
        bool flag = false;
        std::shared_ptr<const MusicScore> score;
        std::shared_ptr<std::vector<MixerSound>> bank;
    };
    struct Voice {
        int sound = -1;
        double pos = 0;
        float rate = 1;
        float gain = 0;
        int fadeLeft = -1;  // samples of the fade-out left; -1: not fading
    };
    struct Deck {
        MusicSequencer sequencer;
        float gain = 0, target = 0, step = 0;  // step: change per sample
    };

    static Command MakeCommand(Command::Type type, int index = 0, float a = 0, float b = 0, float c = 0);
    void Queue(Command command);
    void Apply(const Command& command);
    void StartVoice(int sound, float gain, float rate);
    // Fades out the quietest counted voice until fewer than `limit` remain; false (nothing changed) when the
    // new sound at `loudness` would itself be the quietest.
    template <class Counts>
    bool MakeRoom(Counts counts, int limit, float loudness, int& dropped);
    float LoudnessOf(const Voice& v) const;
    void StartMusic(std::shared_ptr<const MusicScore> score, float fadeSeconds);
    void MixBlock(float* out, int frames);
    void MixVoices(float* mono, int frames);
    void MixMusic(float* mono, int frames);

    std::vector<MixerSound> bank_;
    int rate_;

    std::mutex queueMutex_;
    std::vector<Command> queued_;
    std::vector<Command> working_;

    std::array<Voice, kMaxVoices + 16> voices_{};  // the spare ones hold copies fading out
    std::array<int, kSoundKindCount> budget_{};
    std::array<Deck, 2> decks_;
    int currentDeck_ = 0;

    float master_ = 1, effectsVolume_ = 1, musicVolume_ = 1;
    bool muted_ = false, paused_ = false;
    float effectsGain_ = 0, musicGain_ = 0;  // where the ramps are now
    float gainSlope_ = 0;                    // largest change of a gain per sample
    float threshold_ = 0.89f, release_ = 0, envelope_ = 0;

    std::vector<float> effects_, music_, deck_;
    MixerStats stats_;
};

}  // namespace lw
