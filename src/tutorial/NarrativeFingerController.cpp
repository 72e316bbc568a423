/*
 * Finds a pointing arrow in the loaded scenes and, when asked, shows it over a target after a
 * delay. ShowTarget checks the index at once but moves the arrow later, and each showing arms a
 * one-time combat start listener that hides it again.
 */
#include "tutorial/NarrativeFingerController.h"

#include "combat/CombatController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "tutorial/ArrowFTUEController.h"
#include "util/InvokeExtensions.h"

namespace lw {

void NarrativeFingerController::Start() {
    if (finger) return;
    for (auto& scene : Engine::Get().scenes().loadedScenes()) {
        scene->ForEachObject([this](GameObject* go) {
            finger = go->GetComponent<ArrowFTUEController>();
            return finger == nullptr;
        });
        if (finger) break;
    }
}

void NarrativeFingerController::OnDestroy() {
    CombatController::onCombatStart.RemoveByKey(this);
}

bool NarrativeFingerController::ShowTarget(int index) {
    if (index < 0 || index >= static_cast<int>(targets.size()) || !targets[static_cast<size_t>(index)]) {
        Log::Error("no narrator target " + std::to_string(index) + " of " + std::to_string(targets.size()));
        return false;
    }
    // Kept as a Ref and looked up again when the delay ends, because the target may be destroyed
    // in between.
    Ref<GameObject> target = &targets[static_cast<size_t>(index)]->gameObject();
    InvokeExtensions::Invoke(this, delay, [this, target] {
        GameObject* t = target.get();
        if (!t || !finger) return;
        finger->ShowFinger(t->transform().position());
        // Showing another target before a fight replaces the listener under this key instead of
        // adding a second one.
        CombatController::onCombatStart.RemoveByKey(this);
        CombatController::onCombatStart.AddOnce([this] { HideTarget(); }, this);
    });
    return true;
}

void NarrativeFingerController::HideTarget() {
    if (finger) finger->HideFinger();
}

}  // namespace lw
