#pragma once
// Rumble for the game's haptic feedback: a pattern is a few pulses (motor strengths and lengths) played
// on every attached game controller that can rumble, or on the device's own haptic motor when there is
// no controller. The game's haptics service decides when to play what (and records it when no device
// can); this only makes the motors move.

#include <SDL.h>

#include <vector>

#include "engine/input/HapticDevice.h"

namespace lw {

struct HapticPulse {
    float low = 0;      // low-frequency (heavy) motor, 0..1
    float high = 0;     // high-frequency (light) motor, 0..1
    float seconds = 0;  // how long it runs
    float pauseAfter = 0;
};

struct HapticPattern {
    std::vector<HapticPulse> pulses;

    // The feedback kinds the game asks for, as short pulses that read well on a controller.
    static HapticPattern Selection();
    static HapticPattern Light();
    static HapticPattern Heavy();
    static HapticPattern Success();
    static HapticPattern Failure();
    static HapticPattern Of(HapticType type);
};

// Steps through a pattern in time. Separate from SDL so the timing is testable.
class HapticPlayer {
public:
    void Play(const HapticPattern& pattern);
    void Stop() { pattern_.pulses.clear(); }
    bool playing() const { return next_ < pattern_.pulses.size(); }
    // Advances by `seconds` and returns the pulses that start within it, in order (at most one per call
    // unless the step is longer than a pulse and its pause).
    std::vector<HapticPulse> Advance(double seconds);

private:
    HapticPattern pattern_;
    size_t next_ = 0;
    double wait_ = 0;  // until the next pulse starts
};

class SdlHaptics final : public HapticDevice {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // Controllers come and go with the platform's device events.
    void AddController(SDL_GameController* controller);
    void RemoveController(SDL_GameController* controller);
    // Opens the first haptic device that is not a controller (a phone's motor), if any.
    void OpenDeviceMotor();
    // Lets go of every device (before SDL shuts down).
    void Close();

    // Whether anything attached can rumble now.
    bool CanRumble() const override;
    // The game's feedback kinds as patterns.
    void Play(HapticType type) override { Play(HapticPattern::Of(type)); }
    // Starts a pattern, replacing the one playing.
    void Play(const HapticPattern& pattern);
    // Called every frame with the real time that passed.
    void Update(double seconds);
    int patternsPlayed() const { return played_; }

private:
    void Rumble(const HapticPulse& pulse);

    std::vector<SDL_GameController*> controllers_;
    SDL_Haptic* motor_ = nullptr;
    HapticPlayer player_;
    int played_ = 0;
};

}  // namespace lw
