/*
 * Picks the voice budget for a kind of sound; a value outside the enum gets the World budget.
 */
#include "engine/audio/SoundMixSettings.h"

namespace lw {

int SoundMixSettings::VoicesOf(SoundKind kind) const {
    switch (kind) {
        case SoundKind::Interface:
            return interfaceVoices;
        case SoundKind::World:
            return worldVoices;
        case SoundKind::Combat:
            return combatVoices;
        case SoundKind::Jingle:
            return jingleVoices;
    }
    return worldVoices;
}

}  // namespace lw
