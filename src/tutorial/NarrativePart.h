#pragma once
// One line of a narrator script: what is said (empty: nothing, the step only runs its action), what it does
// to the pause, whether the script waits for the next trigger after it, and what else happens when it
// shows.

#include <string>

#include "engine/signal/Signal.h"
#include "tutorial/PauseBehaviour.h"

namespace lw {

struct NarrativePart {
    std::string text;
    PauseBehaviour pauseBehaviour = PauseBehaviour::DoNothing;
    bool breakPoint = false;
    WiredEvent<> action;
};

}  // namespace lw
