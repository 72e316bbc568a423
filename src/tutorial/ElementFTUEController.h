#pragma once
// The menu tutorial that teaches elements. It waits for the equip tutorial to be done; with the second
// tutorial variant also for the player level `playerLvlToActivate`. With the experiment that hides the
// elements, the objects of `disableBeforeTutorial` stay hidden until it shows.

#include <vector>

#include "tutorial/UIFTUEController.h"

namespace lw {

class GameObject;

class ElementFTUEController : public UIFTUEController {
public:
    std::vector<GameObject*> disableBeforeTutorial;

    ElementFTUEController() { reportParts = false; }
    void Start() override;
    void OnDestroy() override;

    void Check();

protected:
    void OnDone() override;
};

}  // namespace lw
