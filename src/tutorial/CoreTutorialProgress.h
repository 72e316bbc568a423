#pragma once
// The core tutorial's progress in the save: which tutorial level comes next (FTUE.CoreIndexFTUE) and
// whether the core tutorial still runs (FTUE.CoreFTUE). Leaving a tutorial level moves it on by one step;
// leaving the last one ends the core tutorial.
//
// A tutorial level arms the step while it runs; the step then moves on at the next GameC.onLevelUnload.
// The listener is held on behalf of the game controller, not of the level: a level provider that raises
// onLevelUnload only once the unload has finished (OnUnloaded) raises it after the level's objects are
// gone, and a listener the level kept for itself would have gone with them.

#include <functional>

namespace lw {

class CoreTutorialProgress {
public:
    // Moves the step on when the level being played is left; `lastLevel` ends the core tutorial then.
    // `afterwards` runs right after it (it must not reach into the level: it may be gone). Arming again
    // before the level is left replaces what was armed.
    static void MoveOnWhenLeft(bool lastLevel, std::function<void()> afterwards = {});
    // Disarms (a level that turns out not to count as a tutorial level).
    static void Disarm();

    // The step itself: CoreIndexFTUE + 1, and CoreFTUE cleared for the last level. Nothing happens when
    // the core tutorial is already over.
    static void MoveOn(bool lastLevel);
};

}  // namespace lw
