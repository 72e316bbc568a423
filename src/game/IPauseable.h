#pragma once
// Something in a level that stops while the player chooses (movement, animation, hit timers).

namespace lw {

class IPauseable {
public:
    virtual ~IPauseable() = default;
    virtual bool IsPaused() const = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

}  // namespace lw
