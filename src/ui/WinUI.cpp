#include "ui/WinUI.h"

namespace lw {

void WinUI::OnEnable() {
    EndUI::OnEnable();
    for (const Ref<GameObject>& effect : effects)
        if (GameObject* go = effect.get()) {
            // Off first, so an effect left on starts over.
            go->SetActive(false);
            go->SetActive(true);
        }
}

void WinUI::OnDisable() {
    for (const Ref<GameObject>& effect : effects) {
        GameObject* go = effect.get();
        if (!go) break;  // the rest went with it (the scene is going away)
        go->SetActive(false);
    }
}

}  // namespace lw
