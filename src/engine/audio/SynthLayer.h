#pragma once
// One voice of the game's little synthesizer as a designer writes it down: an oscillator (square with a
// duty cycle, saw, triangle, sine, or pitched noise), a pitch that slides, wobbles and jumps, a volume
// envelope (attack, hold with an optional punch, decay) and a resonant low-pass and a gentle high-pass.
// A sound effect stacks a few layers (a noise burst over a falling tone, say); a music instrument is one.
//
//   {"wave": "Square", "frequency": 660, "slide": -24, "attack": 0.002, "hold": 0.03, "decay": 0.12,
//    "lowpass": 3000, "volume": 0.5}

#include <span>

#include "engine/asset/AssetSchema.h"

namespace lw {

enum class Waveform { Square = 0, Saw = 1, Triangle = 2, Sine = 3, Noise = 4 };

inline constexpr AssetEnumName<Waveform> kWaveformNames[] = {{Waveform::Square, "Square"},
                                                             {Waveform::Saw, "Saw"},
                                                             {Waveform::Triangle, "Triangle"},
                                                             {Waveform::Sine, "Sine"},
                                                             {Waveform::Noise, "Noise"}};
constexpr std::span<const AssetEnumName<Waveform>> AssetEnumNames(Waveform) {
    return kWaveformNames;
}

struct SynthLayer {
    Waveform wave = Waveform::Square;
    float delay = 0;         // seconds from the start of the sound
    float frequency = 440;   // Hz at the start; for noise, how often it picks a new value
    float slide = 0;         // semitones per second (negative: falls)
    float slideAccel = 0;    // semitones per second, per second
    float vibratoDepth = 0;  // semitones
    float vibratoRate = 6;   // Hz
    float jump = 0;          // semitones added once, `jumpTime` seconds in (an arpeggio step)
    float jumpTime = 0;      // seconds; 0: no jump
    float duty = 0.5f;       // square: the high part of a period
    float dutySweep = 0;     // change of the duty per second
    float attack = 0.005f;   // seconds
    float hold = 0.05f;      // seconds at full level
    float decay = 0.1f;      // seconds to silence
    float punch = 0;         // extra level at the start of the hold, fading over the hold
    float lowpass = 0;       // Hz; 0 leaves the sound open
    float lowpassSweep = 0;  // Hz per second
    float resonance = 0;     // 0..0.9, a peak at the low-pass corner
    float highpass = 0;      // Hz; 0: none
    float volume = 0.5f;     // 0..1

    // Seconds from the start of the sound to the end of this layer.
    float length() const { return delay + attack + hold + decay; }

    static void Describe(AssetSchema<SynthLayer>& s) {
        s.Field("wave", &SynthLayer::wave);
        s.Field("delay", &SynthLayer::delay).Range(0, 10);
        s.Field("frequency", &SynthLayer::frequency).Range(20, 16000).Required();
        s.Field("slide", &SynthLayer::slide).Range(-480, 480);
        s.Field("slideAccel", &SynthLayer::slideAccel).Range(-4800, 4800);
        s.Field("vibratoDepth", &SynthLayer::vibratoDepth).Range(0, 12);
        s.Field("vibratoRate", &SynthLayer::vibratoRate).Range(0, 60);
        s.Field("jump", &SynthLayer::jump).Range(-48, 48);
        s.Field("jumpTime", &SynthLayer::jumpTime).Range(0, 10);
        s.Field("duty", &SynthLayer::duty).Range(0.05, 0.95);
        s.Field("dutySweep", &SynthLayer::dutySweep).Range(-10, 10);
        s.Field("attack", &SynthLayer::attack).Range(0, 10);
        s.Field("hold", &SynthLayer::hold).Range(0, 30);
        s.Field("decay", &SynthLayer::decay).Range(0.001, 30);
        s.Field("punch", &SynthLayer::punch).Range(0, 1);
        s.Field("lowpass", &SynthLayer::lowpass).Range(0, 20000);
        s.Field("lowpassSweep", &SynthLayer::lowpassSweep).Range(-100000, 100000);
        s.Field("resonance", &SynthLayer::resonance).Range(0, 0.9);
        s.Field("highpass", &SynthLayer::highpass).Range(0, 8000);
        s.Field("volume", &SynthLayer::volume).Range(0, 1);
    }
};

}  // namespace lw
