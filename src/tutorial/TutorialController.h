#pragma once
// Switches the level's tutorial hints: each element by itself on the game-wide level signals (load,
// start, unload), or on request by its index or its tag. Everything starts hidden.

#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/signal/Signal.h"
#include "tutorial/TutorialElement.h"

namespace lw {

class TutorialController : public MonoSingleton<TutorialController> {
public:
    std::vector<TutorialElement> tutorialItems;

    // The element at `id`. An index outside the list changes nothing, writes an error line and answers
    // false.
    bool ActivateTutorial(int id);
    bool DeactivateTutorial(int id);
    // The first element whose tag is exactly `tag`. None: the debug line "No such tutorail as '<tag>' was
    // found to activate" (or "to deactivate") and nothing else; answers whether one was found.
    bool ActivateTutorial(const std::string& tag);
    bool DeactivateTutorial(const std::string& tag);
    void HideAll();

    void Start() override;
    void OnDestroy() override;

private:
    void Setup();
    TutorialElement* Find(const std::string& tag);
};

}  // namespace lw
