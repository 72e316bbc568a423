#pragma once
// Frame time of the running engine. Game time is scaled by timeScale (0 pauses it); unscaled time is the
// time of the frame loop itself. Read it anywhere through the static accessors.

#include <cstdint>

namespace lw {

struct TimeState {
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // frame-loop seconds since start
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // frame-loop seconds of this frame
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3;  // a longer frame (a stall) counts as this long
    int targetFrameRate = -1;           // -1: as fast as the platform presents
    uint64_t frameCount = 0;

    void Advance(double realDelta);
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // The fixed step of headless runs and of the driver.
    static constexpr double kFixedStep = 1.0 / 60.0;
};

}  // namespace lw
