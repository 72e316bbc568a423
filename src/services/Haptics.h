#pragma once
// The haptics plug-in: one switch for all haptic feedback (the player's vibration setting) and the kinds
// of feedback the game plays. While the switch is on, a feedback goes to the window's rumble device when
// one can rumble; either way it is recorded, so that tests and the driver can tell what was played where
// no motor is. While the switch is off nothing plays and nothing is recorded.
//
// One per engine (an engine service); the static calls use the running engine and do nothing without one.

#include <cstdint>
#include <vector>

#include "engine/core/RecentRecords.h"
#include "engine/input/HapticDevice.h"

namespace lw {

class Haptics {
public:
    struct Played {
        uint64_t frame;
        HapticType type;
        bool rumbled;  // reached a device; false: recorded only
    };

    static void Selection() { Play(HapticType::Selection); }
    static void Light() { Play(HapticType::Light); }
    static void Heavy() { Play(HapticType::Heavy); }
    static void Success() { Play(HapticType::Success); }
    static void Failure() { Play(HapticType::Failure); }
    static void Play(HapticType type);

    // The global switch; on until the game sets it from the stored vibration setting.
    static void SetHapticsActive(bool active);
    static bool HapticsActive();

    // This engine's plug-in (made on first use).
    static Haptics* Current();
    // The record keeps the latest this many until TakePlayed takes them.
    static constexpr size_t kMaxRecorded = 1024;
    // What played since the last call, oldest first; `dropped` receives how many older ones the record
    // dropped meanwhile.
    std::vector<Played> TakePlayed(size_t* dropped = nullptr);
    const std::deque<Played>& played() const { return played_.records(); }

private:
    void PlayHere(HapticType type);

    bool active_ = true;
    RecentRecords<Played> played_{kMaxRecorded};
};

}  // namespace lw
