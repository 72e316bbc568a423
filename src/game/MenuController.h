#pragma once
// The controller of the menu state: it makes the menu the current game state when it starts and again on
// every level unload, and follows the selected menu tab: it shows the tab's screen when it starts, again
// when the menu's load has completed (the menu's lists are rebuilt then), and on every tab change.

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "game/IGameStateController.h"

namespace lw {

class MenuController : public Component, public IGameStateController {
public:
    int state = 0;  // the selected menu tab (the menu's builder sets the tab bar's current one)
    // The tab navigation's selection event and the component that owns it (wired by the menu's content);
    // unset when the menu has no tabs.
    void BindTabs(Component* owner, WiredEvent<int>* selected) {
        tabOwner_ = owner;
        tabSelected_ = selected;
    }
    // Shows a menu screen by tab index (wired to the menu's screen controller).
    WiredEvent<int> showScreen;

    void Start() override;
    void OnDestroy() override;
    void SetMenuState(int id);

private:
    Ref<Component> tabOwner_;
    WiredEvent<int>* tabSelected_ = nullptr;
};

}  // namespace lw
