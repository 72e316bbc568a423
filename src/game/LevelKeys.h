#pragma once
// The keyboard in a level, as the README promises. F toggles the game speed while the level runs. Space
// plays: it begins a level that waits for its first tap, and on an end screen presses its main button
// (the next level after a win, the same level again after a loss). Esc goes back: to the menu from a level
// that has not begun, and on an end screen through its menu button. While a level runs, Esc is left to the
// pause menu.

#include <vector>

#include "engine/core/Component.h"

namespace lw {

class Button;
class GameSpeedController;

class LevelKeys : public Component {
public:
    GameSpeedController* speed = nullptr;
    std::vector<Button*> playButtons;  // Space presses the first one shown and usable
    std::vector<Button*> backButtons;  // Esc likewise

    void Update() override;
};

}  // namespace lw
