#include "util/InvokeExtensions.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/StdCompat.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

namespace lw {

namespace {

// Frame deltas are floats; the sum is compared with this much slack so that, at a step that divides the
// span, the last run is the frame that reaches it and not one later.
constexpr double kElapsedSlack = 1e-6;

Routine AfterSeconds(double time, std::function<void()> action) {
    co_await WaitSeconds{time};
    action();
}

Routine AfterFrames(int frames, std::function<void()> action) {
    co_await WaitFrames{frames};
    action();
}

Routine Repeating(double delay, double repeatAfter, int loops, std::function<void()> action) {
    if (delay > 0) co_await WaitSeconds{delay};
    if (loops == -1) {
        for (;;) {
            action();
            co_await WaitSeconds{repeatAfter};
        }
    }
    for (int i = 0; i < loops; ++i) {
        action();
        // Nothing follows the last run, so the routine ends with it instead of waiting once more.
        if (i + 1 < loops) co_await WaitSeconds{repeatAfter};
    }
}

Routine EveryFrameFor(double time, std::function<void()> action) {
    double elapsed = 0;
    auto goesOn = [&] { return elapsed < time && (elapsed == 0 || time - elapsed > kElapsedSlack); };
    while (goesOn()) {
        co_await NextFrame{};
        elapsed += Time::deltaTime();
        action();
    }
}

// Callers check the owner first, so a null owner does not even allocate the routine.
RoutineHandle Launch(Component* owner, Routine routine) {
    return Engine::Get().routines().Start(std::move(routine), owner);
}

}  // namespace

double InvokeExtensions::GameSeconds(float seconds) {
    char text[32];
    auto [end, ec] = lw::to_chars(text, text + sizeof text, seconds);
    double out = seconds;
    if (ec == std::errc{}) lw::from_chars(text, end, out);
    return out;
}

RoutineHandle InvokeExtensions::Invoke(Component* owner, float time, std::function<void()> action) {
    return Invoke(owner, GameSeconds(time), std::move(action));
}

RoutineHandle InvokeExtensions::Invoke(Component* owner, double time, std::function<void()> action) {
    if (!owner) return {};
    return Launch(owner, AfterSeconds(time, std::move(action)));
}

RoutineHandle InvokeExtensions::Invoke(Component* owner, int frames, std::function<void()> action) {
    if (!owner) return {};
    return Launch(owner, AfterFrames(frames, std::move(action)));
}

RoutineHandle InvokeExtensions::InvokeRepeating(Component* owner, float delay, float repeatAfter, int loops,
                                                std::function<void()> action) {
    if (!owner) return {};
    return Launch(owner, Repeating(GameSeconds(delay), GameSeconds(repeatAfter), loops, std::move(action)));
}

RoutineHandle InvokeExtensions::InvokeRepeating(Component* owner, float time, std::function<void()> action) {
    if (!owner) return {};
    return Launch(owner, EveryFrameFor(GameSeconds(time), std::move(action)));
}

}  // namespace lw
