#pragma once
// The wall clock, injected so that tests and the driver can set and move it. Only energy refill and
// timers that run while the game is closed read it; everything else runs on frame time.

#include <chrono>

namespace lw {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;
};

class RealClock final : public Clock {
public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime{}) : now_(start) {}
    WallTime Now() const override { return now_; }
    void Set(WallTime t) { now_ = t; }
    void Advance(std::chrono::duration<double> d) {
        now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    }

private:
    WallTime now_;
};

}  // namespace lw
