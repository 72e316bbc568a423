/*
 * Turns a kind of haptic feedback into timed motor pulses and sends them to whatever can rumble.
 * Play loads a pattern into the player and at once runs Update with zero seconds, so the first
 * pulse starts without waiting for a frame. Later Update calls step the player by the frame's
 * time, and Rumble gets each pulse that falls due. Controllers are only borrowed here, while the
 * device motor is opened and closed here.
 */
#include "platform/sdl/SdlHaptics.h"

#include <algorithm>
#include <cmath>

namespace lw {

HapticPattern HapticPattern::Selection() {
    return {{{0.0f, 0.35f, 0.03f, 0}}};
}

HapticPattern HapticPattern::Light() {
    return {{{0.2f, 0.5f, 0.05f, 0}}};
}

HapticPattern HapticPattern::Heavy() {
    return {{{1.0f, 0.6f, 0.16f, 0}}};
}

HapticPattern HapticPattern::Success() {
    return {{{0.2f, 0.6f, 0.06f, 0.08f}, {0.5f, 0.9f, 0.1f, 0}}};
}

HapticPattern HapticPattern::Failure() {
    return {{{0.8f, 0.3f, 0.12f, 0.1f}, {0.8f, 0.3f, 0.12f, 0.1f}, {1.0f, 0.2f, 0.2f, 0}}};
}

HapticPattern HapticPattern::Of(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return Selection();
        case HapticType::Light:
            return Light();
        case HapticType::Heavy:
            return Heavy();
        case HapticType::Success:
            return Success();
        case HapticType::Failure:
            return Failure();
    }
    // A value outside the enum gives an empty pattern, which counts as finished from the start.
    return {};
}

void HapticPlayer::Play(const HapticPattern& pattern) {
    pattern_ = pattern;
    next_ = 0;
    wait_ = 0;
}

// For Success, Advance(0) returns the first pulse and sets the wait to 0.06 + 0.08 = 0.14 s.
// Advance(0.1) returns nothing and leaves 0.04; Advance(0.05) then returns the second pulse.
std::vector<HapticPulse> HapticPlayer::Advance(double seconds) {
    std::vector<HapticPulse> started;
    double budget = seconds;
    // A pulse is due when the wait before it has run out; the first one is due at once.
    while (next_ < pattern_.pulses.size() && wait_ <= budget) {
        budget -= wait_;
        const HapticPulse& p = pattern_.pulses[next_++];
        started.push_back(p);
        wait_ = p.seconds + p.pauseAfter;
    }
    // What is left of the step counts towards the next pulse, so timing does not drift with the
    // frame rate.
    if (next_ < pattern_.pulses.size()) wait_ -= budget;
    return started;
}

SdlHaptics::~SdlHaptics() {
    Close();
}

// Can be called repeatedly: the motor is nulled and the list emptied. The controllers themselves
// stay open for their owner to close.
void SdlHaptics::Close() {
    if (motor_) SDL_HapticClose(motor_);
    motor_ = nullptr;
    controllers_.clear();
    player_.Stop();
}

void SdlHaptics::AddController(SDL_GameController* controller) {
    // A controller listed twice would get every pulse twice.
    if (controller && std::find(controllers_.begin(), controllers_.end(), controller) == controllers_.end()) {
        controllers_.push_back(controller);
    }
}

void SdlHaptics::RemoveController(SDL_GameController* controller) {
    controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), controller), controllers_.end());
}

void SdlHaptics::OpenDeviceMotor() {
    if (motor_ || !(SDL_WasInit(SDL_INIT_HAPTIC) & SDL_INIT_HAPTIC)) return;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // A controller's motor is driven through the controller; this is for motors of the device itself.
        bool ownMotor = SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0;
        if (ownMotor) {
            motor_ = h;
            return;
        }
        SDL_HapticClose(h);
    }
}

bool SdlHaptics::CanRumble() const {
    for (SDL_GameController* c : controllers_) {
        if (SDL_GameControllerHasRumble(c)) return true;
    }
    return motor_ != nullptr;
}

void SdlHaptics::Play(const HapticPattern& pattern) {
    ++played_;
    player_.Play(pattern);
    Update(0);
}

void SdlHaptics::Update(double seconds) {
    if (!player_.playing()) return;
    for (const HapticPulse& p : player_.Advance(seconds)) Rumble(p);
}

void SdlHaptics::Rumble(const HapticPulse& pulse) {
    auto strength = [](float v) {
        // Out-of-range strengths are clamped before scaling to 16 bits: 0.2 becomes 13107, 1.0
        // becomes 65535.
        return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 0xFFFF));
    };
    const Uint32 ms = static_cast<Uint32>(std::lround(std::max(0.0f, pulse.seconds) * 1000));
    bool anyController = false;
    for (SDL_GameController* c : controllers_) {
        if (!SDL_GameControllerHasRumble(c)) continue;
        SDL_GameControllerRumble(c, strength(pulse.low), strength(pulse.high), ms);
        anyController = true;
    }
    // This call takes a single strength, so the stronger of the two is used: 0.8 for Failure's
    // first pulse.
    if (!anyController && motor_) SDL_HapticRumblePlay(motor_, std::max(pulse.low, pulse.high), ms);
}

}  // namespace lw
