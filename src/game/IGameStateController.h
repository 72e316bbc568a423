#pragma once
// Marks the controller of the current game state: the level controller while a level runs, the menu
// controller while the menu is shown.

namespace lw {

class IGameStateController {
public:
    virtual ~IGameStateController() = default;
};

}  // namespace lw
