/*
 * Sends pointer clicks through Press, which silently ignores them while the button cannot be used.
 */
#include "engine/ui/Button.h"

namespace lw {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onAnyClick.Invoke(this);
    onClick.Invoke();
}

}  // namespace lw
