/*
 * Finds the helper in the loaded scenes and switches the QA tools and the restart button, reading
 * their state back from the objects themselves.
 */
#include "game/DeveloperHelperController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/QAConsole.h"

namespace lw {

DeveloperHelperController* DeveloperHelperController::inst() {
    DeveloperHelperController* found = nullptr;
    for (auto& scene : Engine::Get().scenes().loadedScenes()) {
        scene->ForEachObject([&](GameObject* go) {
            found = go->GetComponent<DeveloperHelperController>();
            // Returning true continues the walk; the first match returns false and ends it.
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

void DeveloperHelperController::ActivateQA(bool activate) {
    if (qaButton) qaButton->SetActive(activate);
    if (qaConsole) qaConsole->SetEnabled(activate);
}

bool DeveloperHelperController::GetQA() const {
    // Judged by the button alone, so without a button this is false even if the console is
    // enabled.
    return qaButton && qaButton->activeSelf();
}

void DeveloperHelperController::ActivateRestart(bool activate) {
    if (!restartButton || !restartButtonParent) return;
    // Hidden in both cases; the parent alone records the choice, and GetRestart compares against
    // it.
    restartButton->SetActive(false);
    restartButton->transform().SetParent(activate ? restartButtonParent : restartButtonParent->parent());
}

bool DeveloperHelperController::GetRestart() const {
    return restartButton && restartButton->transform().parent() == restartButtonParent;
}

}  // namespace lw
