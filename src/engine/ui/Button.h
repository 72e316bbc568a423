#pragma once
// A button: a press and a release over it (with no drag taken by something else in between) raise
// onClick, when it is interactable.

#include "engine/signal/Signal.h"
#include "engine/ui/Selectable.h"

namespace lw {

class Button : public Selectable, public IPointerClickHandler {
public:
    WiredEvent<> onClick;
    // Every button's click, just before its own onClick (the interface's tap sound listens here).
    static inline Signal<Button*> onAnyClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code (tutorial steps, the driver): the same checks as a real click.
    void Press();
};

}  // namespace lw
