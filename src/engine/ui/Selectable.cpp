/*
 * Derives one visual state from three flags (interactable, pointer inside, pointer down) and tints
 * the target graphic to match. The pointer handlers and SetInteractable change a flag first and
 * then call EvaluateAndTransition, which picks the state and passes it to the virtual
 * DoStateTransition.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace lw {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Without this reset, an element disabled in mid-press would come back looking pressed.
    pointerInside_ = pointerDown_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Only the press is forgotten. The pointer may still be inside, so the element can return
    // highlighted when it is made interactable again.
    if (!on) pointerDown_ = false;
    if (isActiveAndEnabled()) EvaluateAndTransition(false);
}

SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: disabled hides a press, and a press hides the highlight.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    DoStateTransition(currentSelectionState(), instant);
}

Color Selectable::StateColor(const ColorBlock& b, SelectionState s) {
    switch (s) {
        case SelectionState::Normal:
            return b.normalColor;
        case SelectionState::Highlighted:
            return b.highlightedColor;
        case SelectionState::Pressed:
            return b.pressedColor;
        case SelectionState::Selected:
            return b.selectedColor;
        case SelectionState::Disabled:
            return b.disabledColor;
    }
    return Color::White();
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = StateColor(colors, state);
    // The multiplier scales alpha too: the default disabled alpha of 0.5 becomes 1 with a
    // multiplier of 2.
    Color tinted{c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
                 c.a * colors.colorMultiplier};
    g->CrossFadeColor(tinted, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Tracked even while not interactable, so the right state shows once it is usable again.
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

}  // namespace lw
