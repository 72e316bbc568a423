#pragma once
// How the game's sound is mixed: the starting volumes, the voice budget of each kind of effect, the
// limiter that keeps the mix from clipping, and how long music loops take to cross-fade.

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/audio/SoundEffect.h"

namespace lw {

struct SoundMixSettings : SingletonAsset<SoundMixSettings> {
    float masterVolume = 1;
    float effectsVolume = 0.9f;
    float musicVolume = 0.55f;
    // Effects of one kind sounding at once; past it the quietest makes way.
    int interfaceVoices = 4;
    int worldVoices = 8;
    int combatVoices = 10;
    int jingleVoices = 2;
    float limiterThreshold = 0.89f;  // the loudest the output may get (full scale is 1)
    float limiterRelease = 0.25f;    // seconds the limiter takes to let go
    float musicFade = 1.5f;          // seconds of a cross-fade between loops

    int VoicesOf(SoundKind kind) const;

    static void Describe(AssetSchema<SoundMixSettings>& s) {
        s.Field("masterVolume", &SoundMixSettings::masterVolume).Range(0, 1);
        s.Field("effectsVolume", &SoundMixSettings::effectsVolume).Range(0, 1);
        s.Field("musicVolume", &SoundMixSettings::musicVolume).Range(0, 1);
        s.Field("interfaceVoices", &SoundMixSettings::interfaceVoices).Range(1, 16);
        s.Field("worldVoices", &SoundMixSettings::worldVoices).Range(1, 32);
        s.Field("combatVoices", &SoundMixSettings::combatVoices).Range(1, 32);
        s.Field("jingleVoices", &SoundMixSettings::jingleVoices).Range(1, 8);
        s.Field("limiterThreshold", &SoundMixSettings::limiterThreshold).Range(0.1, 0.99);
        s.Field("limiterRelease", &SoundMixSettings::limiterRelease).Range(0.01, 5);
        s.Field("musicFade", &SoundMixSettings::musicFade).Range(0, 10);
    }
};

}  // namespace lw
