#pragma once
// The menu's tab bar: exactly one of its buttons is selected (wide, with its label); a tap on another
// narrows the old one, widens the new one and reports the new tab's index. Tapping the selected tab
// again plays its widening again and reports nothing. The selection survives menu loads.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/signal/Signal.h"

namespace lw {

class NavBarButtonUI;

class TabNavigation : public Component {
public:
    int startBtnIndex = 2;
    float sizeChangeDuration = 0.2f;
    std::vector<NavBarButtonUI*> navButtons;  // in tab order
    NavBarButtonUI* _lastBtn = nullptr;       // the selected button
    WiredEvent<int> onTabSelection;           // the new tab's index

    // The selected button's index, or startBtnIndex before one is selected.
    int GetCurrentButtonId() const;
    // Presses the tab to the left or right of the selected one, if there is one.
    void ChangeTabLeft();
    void ChangeTabRight();
    void ChangeTab(NavBarButtonUI* btn);

    void Start() override;
    void OnDestroy() override;

private:
    int IndexOf(const NavBarButtonUI* btn) const;
};

}  // namespace lw
