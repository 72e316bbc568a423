#pragma once
// Deferred and repeated actions: callbacks run once after some seconds of game time or some frames, or
// again and again. Each runs as a routine owned by a component and ends with it: when the owner is
// destroyed, or its object is deactivated (even if it is activated again later), the action is dropped for
// good. A null owner runs nothing. An action that throws ends its own routine only; the scheduler logs it.
//
// Seconds are game time (the speed toggle speeds them up, a time scale of 0 stops them); the overloads tell
// seconds from frames by type:  Invoke(owner, 1.0f, a) waits a second,  Invoke(owner, 1, a) a frame.
// Whatever needs no wait (0 frames, no delay) runs before the call returns; a wait in seconds, even of
// zero, always ends in a later frame.

#include <functional>

#include "engine/routine/RoutineScheduler.h"

namespace lw {

class Component;

struct InvokeExtensions {
    InvokeExtensions() = delete;

    // Runs `action` once, `time` seconds from now.
    static RoutineHandle Invoke(Component* owner, float time, std::function<void()> action);
    static RoutineHandle Invoke(Component* owner, double time, std::function<void()> action);
    // Runs `action` once, `frames` frames from now: 1 is the next frame, 0 or less is now.
    static RoutineHandle Invoke(Component* owner, int frames, std::function<void()> action);

    // After `delay` seconds runs `action`, then again every `repeatAfter` seconds: `loops` times in all, or
    // without end for -1. No delay (0 or less) runs the first time now; 0 or another negative `loops`
    // never runs.
    static RoutineHandle InvokeRepeating(Component* owner, float delay, float repeatAfter, int loops,
                                         std::function<void()> action);
    // Runs `action` once every frame, from the next frame on, until `time` seconds of game time have passed
    // (the last run is in the frame that reaches it). Never for `time` of 0 or less.
    static RoutineHandle InvokeRepeating(Component* owner, float time, std::function<void()> action);

    // A designer's float seconds as the scheduler's double: the float nearest to 0.1 is a little above
    // 0.1, which would make a 0.1 s wait miss the sixth frame at 60 frames per second. Taking the float's
    // shortest decimal form keeps such delays on the frame they name.
    static double GameSeconds(float seconds);
};

}  // namespace lw
