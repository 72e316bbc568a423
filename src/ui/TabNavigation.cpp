/*
 * Keeps the selected tab button wide and the others narrow. Start wires each button's click to
 * ChangeTab and sets the first selection without motion or event; ChangeTabLeft and ChangeTabRight
 * press the neighbour, so they take the same path as a tap.
 */
#include "ui/TabNavigation.h"

#include "game/GameC.h"
#include "ui/NavBarButtonUI.h"

namespace lw {

int TabNavigation::IndexOf(const NavBarButtonUI* btn) const {
    for (size_t i = 0; i < navButtons.size(); ++i)
        if (navButtons[i] == btn) return static_cast<int>(i);
    return -1;
}

void TabNavigation::Start() {
    for (NavBarButtonUI* btn : navButtons) {
        if (!btn) continue;
        btn->SetButtonAction([this, btn] { ChangeTab(btn); });
        btn->SetMinWidth();
    }
    if (startBtnIndex >= 0 && startBtnIndex < static_cast<int>(navButtons.size())) {
        _lastBtn = navButtons[static_cast<size_t>(startBtnIndex)];
        if (_lastBtn) _lastBtn->SetMaxWidth();
    }
    GameC::onMenuLoad.Add(
        [this] {
            // Choosing the selected button again only replays its widening, so a menu load raises
            // no onTabSelection here.
            if (_lastBtn) ChangeTab(_lastBtn);
        },
        this);
}

void TabNavigation::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

int TabNavigation::GetCurrentButtonId() const {
    return _lastBtn ? IndexOf(_lastBtn) : startBtnIndex;
}

void TabNavigation::ChangeTab(NavBarButtonUI* btn) {
    if (!btn) return;
    if (_lastBtn && _lastBtn != btn) _lastBtn->SetMinWidth(sizeChangeDuration);
    btn->SetMaxWidth(sizeChangeDuration);
    // Compared before _lastBtn moves on, or the two would never differ. _lastBtn is set before the
    // event, so a listener asking GetCurrentButtonId gets the new tab.
    const bool changed = btn != _lastBtn;
    _lastBtn = btn;
    if (changed) onTabSelection.Invoke(IndexOf(btn));
}

void TabNavigation::ChangeTabLeft() {
    const int at = GetCurrentButtonId();
    if (at > 0 && navButtons[static_cast<size_t>(at - 1)])
        navButtons[static_cast<size_t>(at - 1)]->InvokeButton();
}

void TabNavigation::ChangeTabRight() {
    const int at = GetCurrentButtonId();
    // The index is -1 when the selected button isn't in navButtons; then neither direction presses
    // anything.
    if (at >= 0 && at + 1 < static_cast<int>(navButtons.size()) && navButtons[static_cast<size_t>(at + 1)])
        navButtons[static_cast<size_t>(at + 1)]->InvokeButton();
}

}  // namespace lw
