#include "services/Haptics.h"

#include "engine/core/Engine.h"

namespace lw {

namespace {
// A long run without anyone reading the record keeps only the newest entries.
constexpr size_t kMaxRecorded = 1024;
}  // namespace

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
    return h && h->active_;
}

void Haptics::PlayHere(HapticType type) {
    if (!active_) return;
    Engine& engine = Engine::Get();
    HapticDevice* device = engine.Service<HapticDeviceSlot>().device;
    const bool rumbled = device && device->CanRumble();
    if (rumbled) device->Play(type);
    if (played_.size() >= kMaxRecorded) played_.erase(played_.begin());
    played_.push_back({engine.time().frameCount, type, rumbled});
}

std::vector<Haptics::Played> Haptics::TakePlayed() {
    std::vector<Played> out;
    out.swap(played_);
    return out;
}

}  // namespace lw
