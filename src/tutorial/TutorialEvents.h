#pragma once
// The one place where the tutorials tell what a player went through, for analytics and tools: a tutorial
// level's block starts and ends (by its block id from 0) and a tutorial part is shown (by its index from
// 0). The reports use these numbers plus one ("tutorial_1_started", "tutorial_part_1").

#include "engine/signal/Signal.h"

namespace lw {

struct TutorialEvents {
    TutorialEvents() = delete;
    static inline Signal<int> onBlockStart;
    static inline Signal<int> onBlockEnd;
    static inline Signal<int> onPart;
    // Names them for the driver ("TutorialEvents.onBlockStart", ...).
    static void RegisterSignals();
};

}  // namespace lw
