/*
 * Awake gathers the graphics to tint according to targetGraphicType, and DoStateTransition fades
 * them all to the colour of the new state. OnlyTarget, and any transition other than ColorTint, is
 * left to the base Button. The pointer handlers run the base handling first and then raise their
 * event, so listeners act after the button has processed the pointer.
 */
#include "ui/ButtonXL.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace lw {

void ButtonXL::Awake() {
    Button::Awake();
    if (targetGraphicType == GraphicType::OnlyTarget) return;
    std::vector<Graphic*> found;
    Graphic::CollectInChildren(gameObject(), found);
    if (targetGraphicType == GraphicType::OnlyChildren) {
        Graphic* own = GetComponent<Graphic>();
        // The collected list can include this object's own graphic, which OnlyChildren must leave
        // untinted.
        std::erase(found, own);
    }
    graphics.assign(found.begin(), found.end());
}

void ButtonXL::DoStateTransition(SelectionState state, bool instant) {
    if (targetGraphicType == GraphicType::OnlyTarget || transition != Transition::ColorTint) {
        Button::DoStateTransition(state, instant);
        return;
    }
    Color c = Color::White();
    switch (state) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float duration = instant ? 0 : colors.fadeDuration;
    // Only what Awake collected is tinted, so a graphic added later has to be put into graphics as
    // well; one destroyed since is skipped.
    for (const Ref<Graphic>& ref : graphics)
        if (Graphic* g = ref.get()) g->CrossFadeColor(c, duration, true, true);
}

void ButtonXL::OnPointerDown(PointerEventData& e) {
    Button::OnPointerDown(e);
    onPointerDown.Invoke();
}

void ButtonXL::OnPointerUp(PointerEventData& e) {
    Button::OnPointerUp(e);
    onPointerUp.Invoke();
}

void ButtonXL::OnPointerEnter(PointerEventData& e) {
    Button::OnPointerEnter(e);
    onPointerEnter.Invoke();
}

void ButtonXL::OnPointerExit(PointerEventData& e) {
    Button::OnPointerExit(e);
    onPointerExit.Invoke();
}

}  // namespace lw
