#pragma once
// Teaches the map screen's sideways swipe once there is somewhere to go: on a menu load after the core
// tutorial, while the next location is open and has never been played (its top score is 0) and no menu
// tutorial runs, it shows the hint element tagged `tag` (a hand swiping over the location card and its
// typed line). The first swipe that changes the location hides it for the rest of the visit; playing the
// new location once ends it for good.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class LocationScrolling;
class TutorialController;

class LocationSwipeFTUE : public Component {
public:
    TutorialController* hints = nullptr;
    LocationScrolling* scrolling = nullptr;
    std::string tag = "LocationSwipe";
    int location = 1;  // the location whose opening the swipe leads to

    void Start() override;
    void OnDestroy() override;

    // Shows the hint when it is due (what a menu load does); answers whether it shows.
    bool Check();
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
    int shownAt_ = 0;                  // the location selected when it showed
    Ref<LocationScrolling> listened_;  // whose onWorldChange it listens to (it may go first)
};

}  // namespace lw
