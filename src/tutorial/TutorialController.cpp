/*
 * Connects each tutorial element to the level signals once, in Start, and then hides them all.
 * From then on the signals switch the elements, or callers do so by index or tag. The listeners
 * are all added with this component as key, which OnDestroy uses to remove them from the three
 * signals.
 */
#include "tutorial/TutorialController.h"

#include "engine/core/Log.h"
#include "game/GameC.h"

namespace lw {

void TutorialController::Start() {
    Setup();
    HideAll();
}

void TutorialController::OnDestroy() {
    GameC::onLevelLoad.RemoveByKey(this);
    GameC::onLevelStart.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
}

void TutorialController::Setup() {
    // Elements are kept by index: the list does not change once the level runs.
    for (size_t i = 0; i < tutorialItems.size(); ++i) {
        switch (tutorialItems[i].activateEvent) {
            case TutorialEvent::LevelLoad:
                // The load signal brings the level number for the cap check; the start signal has
                // none, so that case uses the overload that reads the number from the save.
                GameC::onLevelLoad.Add([this, i](int level) { tutorialItems[i].Activate(level); }, this);
                break;
            case TutorialEvent::LevelStart:
                GameC::onLevelStart.Add([this, i] { tutorialItems[i].Activate(); }, this);
                break;
            // No listener is added: such an element shows only through ActivateTutorial.
            case TutorialEvent::Manual:
                break;
        }
        switch (tutorialItems[i].deactivateEvent) {
            case TutorialEvent::LevelLoad:
                GameC::onLevelLoad.Add([this, i](int) { tutorialItems[i].Deactivate(); }, this);
                break;
            case TutorialEvent::LevelStart:
                GameC::onLevelStart.Add([this, i] { tutorialItems[i].Deactivate(); }, this);
                break;
            case TutorialEvent::Manual:
                // An element without an automatic end is still hidden when the level unloads, so
                // it does not carry over into the next one.
                GameC::onLevelUnload.Add([this, i] { tutorialItems[i].Deactivate(); }, this);
                break;
        }
    }
}

bool TutorialController::ActivateTutorial(int id) {
    // The sign is tested before the cast, since -1 as size_t would become a huge index. With three
    // elements, 0 to 2 pass.
    if (id < 0 || id >= static_cast<int>(tutorialItems.size())) {
        Log::Error("tutorial index " + std::to_string(id) + " is outside the list of " +
                   std::to_string(tutorialItems.size()));
        return false;
    }
    // The answer true means the element was found; its level cap may still keep it hidden.
    tutorialItems[static_cast<size_t>(id)].Activate();
    return true;
}

bool TutorialController::DeactivateTutorial(int id) {
    if (id < 0 || id >= static_cast<int>(tutorialItems.size())) {
        Log::Error("tutorial index " + std::to_string(id) + " is outside the list of " +
                   std::to_string(tutorialItems.size()));
        return false;
    }
    tutorialItems[static_cast<size_t>(id)].Deactivate();
    return true;
}

// The pointer leads into tutorialItems and holds only until that vector is resized. When tags
// repeat, the first element in the list wins.
TutorialElement* TutorialController::Find(const std::string& tag) {
    for (TutorialElement& e : tutorialItems)
        if (e.tag == tag) return &e;
    return nullptr;
}

bool TutorialController::ActivateTutorial(const std::string& tag) {
    TutorialElement* e = Find(tag);
    if (!e) {
        Log::Info("No such tutorail as '" + tag + "' was found to activate");
        return false;
    }
    e->Activate();
    return true;
}

bool TutorialController::DeactivateTutorial(const std::string& tag) {
    TutorialElement* e = Find(tag);
    if (!e) {
        Log::Info("No such tutorail as '" + tag + "' was found to deactivate");
        return false;
    }
    e->Deactivate();
    return true;
}

void TutorialController::HideAll() {
    // The signal listeners stay connected, so a later load or start can show elements again.
    for (TutorialElement& e : tutorialItems) e.Deactivate();
}

}  // namespace lw
