/*
 * Switches a group's direct children together and runs its disablers after showing but before
 * hiding.
 */
#include "ui/UIContent.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/UIDisabler.h"

namespace lw {

void UIContent::Show() {
    shown_ = true;
    // Walks a copy of the list, since callbacks run by the activation could add or remove
    // children.
    for (Transform* child : std::vector<Transform*>(transform().children()))
        child->gameObject().SetActive(true);
    for (const Ref<UIDisabler>& d : uiDisablers)
        if (UIDisabler* disabler = d.get()) disabler->DisableUI();
}

void UIContent::Hide() {
    shown_ = false;
    for (const Ref<UIDisabler>& d : uiDisablers)
        if (UIDisabler* disabler = d.get()) disabler->EnableUI();
    for (Transform* child : std::vector<Transform*>(transform().children()))
        child->gameObject().SetActive(false);
}

}  // namespace lw
