/*
 * Compares the displayed level with a limit to decide whether the targets are hidden; showing them
 * again is unconditional.
 */
#include "ui/UIDisabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "save/SLS.h"

namespace lw {

bool UIDisabler::DisablesOn(int levelDisplay) const {
    if (disableLvl == -1) return true;
    // With disableLvl 3, Before hides on levels up to 3 and After from 4 on.
    return disableMode == DisableMode::Before ? levelDisplay <= disableLvl : levelDisplay > disableLvl;
}

void UIDisabler::DisableUI() {
    const SaveLoadData* data = SLS::TryData();
    // Without loaded save data the level counts as 1.
    const int level = data ? data->Game.LevelDisplay.Value() : 1;
    if (!DisablesOn(level)) return;
    for (const Ref<Transform>& t : toDisable)
        if (Transform* target = t.get()) target->gameObject().SetActive(false);
}

void UIDisabler::EnableUI() {
    for (const Ref<Transform>& t : toDisable)
        if (Transform* target = t.get()) target->gameObject().SetActive(true);
}

}  // namespace lw
