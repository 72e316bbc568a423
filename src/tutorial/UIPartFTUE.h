#pragma once
// One step of a menu tutorial: the button to press (given, the first button found in a child of a list,
// or looked up when the step shows), and what else happens when the step shows.

#include <functional>

#include "engine/core/Object.h"
#include "engine/signal/Signal.h"

namespace lw {

class Button;
class Transform;

struct UIPartFTUE {
    // Held weakly: a step may come after its button is gone (the menu rebuilt, a card taken away).
    Ref<Button> activator;  // the button, when useChild is false and there is no `find`
    bool useChild = false;
    Ref<Transform> position;  // with useChild: the parent whose child `childId` holds the button
    int childId = 0;
    // Looks the button up when the step shows (a list card that moves, a card made by an earlier step);
    // takes the place of the two above when set.
    std::function<Button*()> find;
    WiredEvent<> action;  // run when the step shows (may be empty)
};

}  // namespace lw
