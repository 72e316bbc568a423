/*
 * Routes each static call to the running engine's plug-in, if there is one, and turns an accepted
 * feedback into a rumble and a record entry stamped with the engine's frame count.
 */
#include "services/Haptics.h"

#include "engine/core/Engine.h"

namespace lw {

Haptics* Haptics::Current() {
    Engine* engine = Engine::TryGet();
    return engine ? &engine->Service<Haptics>() : nullptr;
}

void Haptics::Play(HapticType type) {
    if (Haptics* h = Current()) h->PlayHere(type);
}

void Haptics::SetHapticsActive(bool active) {
    if (Haptics* h = Current()) h->active_ = active;
}

bool Haptics::HapticsActive() {
    Haptics* h = Current();
    // Without an engine this answers false, although a fresh plug-in starts switched on.
    return h && h->active_;
}

void Haptics::PlayHere(HapticType type) {
    if (!active_) return;
    Engine& engine = Engine::Get();
    HapticDevice* device = engine.Service<HapticDeviceSlot>().device;
    const bool rumbled = device && device->CanRumble();
    if (rumbled) device->Play(type);
    played_.Add({engine.time().frameCount, type, rumbled});
}

std::vector<Haptics::Played> Haptics::TakePlayed(size_t* dropped) {
    return played_.Take(dropped);
}

}  // namespace lw
