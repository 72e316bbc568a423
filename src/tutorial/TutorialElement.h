#pragma once
// A named group of hints that show and hide together, up to a level number, on the level's load or
// start or only when asked.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "tutorial/TutorialEvent.h"
#include "tutorial/TutorialItem.h"

namespace lw {

struct TutorialElement {
    std::vector<Ref<TutorialItem>> items;
    int levelCap = -1;  // the highest level number it shows on; -1: every level
    std::string tag;
    TutorialEvent activateEvent = TutorialEvent::LevelLoad;
    TutorialEvent deactivateEvent = TutorialEvent::LevelLoad;

    // Enables every item's object, in list order, unless `levelNumber` is past the cap.
    void Activate(int levelNumber);
    // The same for the displayed level number of the save.
    void Activate();
    // Disables every item's object.
    void Deactivate();
    // Whether any of its items is showing.
    bool IsShowing() const;
};

}  // namespace lw
