/*
 * Finds a sound kind's name in its table, or "?", and measures an effect through Synth::Length.
 */
#include "engine/audio/SoundEffect.h"

#include "engine/audio/Synth.h"

namespace lw {

const char* SoundKindName(SoundKind kind) {
    for (const auto& entry : kSoundKindNames)
        if (entry.value == kind) return entry.name.data();
    return "?";
}

float SoundEffect::length() const {
    return Synth::Length(layers);
}

}  // namespace lw
