#pragma once
// The motor that plays haptic feedback, as a window backend offers it. The game never talks to it
// directly: the haptics service (services/Haptics.h) owns the on/off switch and decides whether a kind of
// feedback reaches a device or is only recorded.

namespace lw {

// The feedback kinds the game asks for.
enum class HapticType { Selection = 0, Light = 1, Heavy = 2, Success = 3, Failure = 4 };

const char* ToString(HapticType type);

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // Whether anything attached can rumble right now (controllers come and go).
    virtual bool CanRumble() const = 0;
    virtual void Play(HapticType type) = 0;
};

// This engine's device, when a window backend has one (an engine service; null otherwise).
struct HapticDeviceSlot {
    HapticDevice* device = nullptr;
};

}  // namespace lw
