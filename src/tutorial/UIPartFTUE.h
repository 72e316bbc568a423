#pragma once
// One step of a menu tutorial: the button to press (given, or the first button found in a child of a
// list), and what else happens when the step shows.

#include "engine/signal/Signal.h"

namespace lw {

class Button;
class Transform;

struct UIPartFTUE {
    Button* activator = nullptr;  // the button, when useChild is false
    bool useChild = false;
    Transform* position = nullptr;  // with useChild: the parent whose child `childId` holds the button
    int childId = 0;
    WiredEvent<> action;  // run when the step shows (may be empty)
};

}  // namespace lw
