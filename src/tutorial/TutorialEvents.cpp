/*
 * Registers the tutorial signals under text names, so that they can be looked up by name.
 */
#include "tutorial/TutorialEvents.h"

#include "engine/signal/SignalRegistry.h"

namespace lw {

void TutorialEvents::RegisterSignals() {
    static bool done = false;
    // Later calls return here, so each name is registered once.
    if (done) return;
    done = true;
    SignalRegistry::Register("TutorialEvents.onBlockStart", onBlockStart);
    SignalRegistry::Register("TutorialEvents.onBlockEnd", onBlockEnd);
    SignalRegistry::Register("TutorialEvents.onPart", onPart);
}

}  // namespace lw
