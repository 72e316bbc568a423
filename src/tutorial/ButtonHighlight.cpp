/*
 * Raises a button over the veil and lowers it again without keeping a record: the canvas found on
 * the button is the only state, and all three functions look it up through LiftOf.
 */
#include "tutorial/ButtonHighlight.h"

#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace lw::ButtonHighlight {

namespace {

// The lift is the canvas on the button's own object that overrides sorting at our order.
Canvas* LiftOf(const Button& button) {
    Canvas* c = button.gameObject().GetComponent<Canvas>();
    // A canvas that doesn't override sorting, or does so at another order such as 98, gives null,
    // so Lower leaves it in place.
    return c && c->overrideSorting && c->sortingOrder == kSortingOrder ? c : nullptr;
}

}  // namespace

void Raise(Button& button) {
    if (LiftOf(button)) return;
    {
        ActivationBatch batch;
        Canvas* lift = button.gameObject().AddComponent<Canvas>();
        lift->overrideSorting = true;
        lift->sortingOrder = kSortingOrder;
    }
    if (Text* label = button.gameObject().GetComponentInChildren<Text>()) label->ForceMeshUpdate();
}

void Lower(Button& button) {
    if (Canvas* lift = LiftOf(button)) DestroyImmediate(lift);
}

bool IsRaised(const Button& button) {
    return LiftOf(button) != nullptr;
}

}  // namespace lw::ButtonHighlight
