#pragma once
// One content group of the interface (the menu, a level waiting to start, a running level): showing it
// switches on every direct child of its object and then lets its disablers hide what the current level
// keeps back; hiding it shows the disablers' targets again and switches every direct child off. The
// group's own object stays active, so components on it keep listening while the group is hidden.
//
// Panels that open and close by themselves (pop-ups) sit below a child, not as one: a show would open
// them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class UIDisabler;

class UIContent : public Component {
public:
    std::vector<Ref<UIDisabler>> uiDisablers;

    void Show();
    void Hide();
    // Whether the last call was Show (a group starts hidden or shown as it was built).
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace lw
