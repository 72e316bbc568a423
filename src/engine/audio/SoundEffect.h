#pragma once
// A sound effect as designer data: a stack of synthesizer layers, the kind of sound it is (which shares a
// voice budget with its kind), its level, how much each play may vary so that repeats do not grate, and
// how many copies of it may sound at once.
//
//   {"type": "SoundEffect", "name": "HitFire", "kind": "Combat", "volume": 0.8, "pitchVariation": 1.5,
//    "maxCopies": 3, "layers": [{"wave": "Noise", "frequency": 3000, ...}, {"wave": "Saw", ...}]}

#include <span>
#include <string>
#include <vector>

#include "engine/asset/Asset.h"
#include "engine/asset/AssetSchema.h"
#include "engine/audio/SynthLayer.h"

namespace lw {

// What a sound is for. Each kind has its own voice budget (SoundMixSettings), so a busy fight cannot take
// the voices the interface needs.
enum class SoundKind { Interface = 0, World = 1, Combat = 2, Jingle = 3 };
inline constexpr int kSoundKindCount = 4;

inline constexpr AssetEnumName<SoundKind> kSoundKindNames[] = {{SoundKind::Interface, "Interface"},
                                                               {SoundKind::World, "World"},
                                                               {SoundKind::Combat, "Combat"},
                                                               {SoundKind::Jingle, "Jingle"}};
constexpr std::span<const AssetEnumName<SoundKind>> AssetEnumNames(SoundKind) {
    return kSoundKindNames;
}
const char* SoundKindName(SoundKind kind);

struct SoundEffect : Asset {
    SoundKind kind = SoundKind::World;
    std::vector<SynthLayer> layers;
    float volume = 1;           // 0..1, on top of the layers' own volumes
    float pitchVariation = 0;   // each play shifts the pitch by up to this many semitones, up or down
    float volumeVariation = 0;  // ... and lowers the level by up to this fraction
    int maxCopies = 2;          // copies of this effect sounding at once; the quietest makes way
    std::string description;    // what it is meant to sound like (docs/audio.md)

    // Seconds from the first layer's start to the last layer's end.
    float length() const;

    static void Describe(AssetSchema<SoundEffect>& s) {
        s.Field("kind", &SoundEffect::kind).Required();
        s.Field("layers", &SoundEffect::layers).NotEmpty().Required();
        s.Field("volume", &SoundEffect::volume).Range(0, 1);
        s.Field("pitchVariation", &SoundEffect::pitchVariation).Range(0, 12);
        s.Field("volumeVariation", &SoundEffect::volumeVariation).Range(0, 0.9);
        s.Field("maxCopies", &SoundEffect::maxCopies).Range(1, 16);
        s.Field("description", &SoundEffect::description);
    }
};

}  // namespace lw
