#pragma once
// The way other parts reach the menu: its tab bar and its screens. It lives in the game-wide interface,
// so the tab selection survives menu loads.

#include "engine/core/MonoSingleton.h"

namespace lw {

class MenuScreenController;
class TabNavigation;

class MainMenuUI : public MonoSingleton<MainMenuUI> {
public:
    TabNavigation* tabNav = nullptr;
    MenuScreenController* screenController = nullptr;
};

}  // namespace lw
