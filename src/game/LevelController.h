#pragma once
// This game's level controller: the state machine plus the end-of-level bookkeeping.

#include "game/AbstractLevelController.h"

namespace lw {

class LevelController : public AbstractLevelController<LevelController> {
public:
    void LevelStart() override;
    void LevelEnd(bool win) override;
    // Listeners of the level's end bookkeeping (top score, selectors, chest display) are wired by the
    // level's own subsystems; they run on every LevelEnd call, also a repeated one.
    Signal<bool> onLevelEndBookkeeping;
};

}  // namespace lw
