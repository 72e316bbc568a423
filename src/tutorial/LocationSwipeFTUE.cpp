/*
 * Checks on each menu load whether the swipe hint is due and takes it down when the selected
 * location changes. `shown_` links the two: Check sets it from the hint's activation, and the
 * world-change listener clears it.
 */
#include "tutorial/LocationSwipeFTUE.h"

#include "game/GameC.h"
#include "meta/LocationScrolling.h"
#include "save/SLS.h"
#include "tutorial/TutorialController.h"
#include "tutorial/UIFTUEController.h"

namespace lw {

void LocationSwipeFTUE::Start() {
    GameC::onMenuLoad.Add([this] { Check(); }, this);
    // Remembers the scroller subscribed to, so OnDestroy unsubscribes from that one even if
    // `scrolling` has been changed.
    listened_ = scrolling;
    if (scrolling)
        scrolling->onWorldChange.Add(
            [this](int id) {
                // The cards settle on the same location more than once; only a move counts.
                if (!shown_ || !hints || id == shownAt_) return;
                hints->DeactivateTutorial(tag);
                shown_ = false;
            },
            this);
}

void LocationSwipeFTUE::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
    if (LocationScrolling* s = listened_.get()) s->onWorldChange.RemoveByKey(this);
}

bool LocationSwipeFTUE::Check() {
    const SaveLoadData* data = SLS::TryData();
    if (!data || !hints || shown_ || data->FTUE.CoreFTUE.Value() || UIFTUEController::AnyRunning())
        return false;
    const auto& locations = data->Locations.locations;
    // Guards the index: with one stored location, `location` 1 is out of range and no hint shows.
    if (location < 0 || location >= static_cast<int>(locations.size())) return false;
    const StoredLocation& next = locations[static_cast<size_t>(location)];
    if (!next.isOpen.Value() || next.TopScore.Value() > 0) return false;
    shown_ = hints->ActivateTutorial(tag);
    // The listener compares against this: shown at location 0, an event with id 0 is ignored and
    // id 1 hides the hint.
    if (shown_ && scrolling) shownAt_ = scrolling->selected();
    return shown_;
}

}  // namespace lw
