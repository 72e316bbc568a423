#pragma once
// This game's level controller: the state machine plus the end-of-level bookkeeping. At every LevelEnd,
// once the core tutorial is over, the loop reached becomes the location's top score when it beats it
// (MaxLoopUI::SetRecord); the building offer and the item choice are put away; the end screen's record
// gets the loop reached and the top score.

#include "game/AbstractLevelController.h"

namespace lw {

class LevelController : public AbstractLevelController<LevelController> {
public:
    void LevelStart() override;
    void LevelEnd(bool win) override;
    // Raised with the rest of the bookkeeping, for the parts a level adds (the chest display); on every
    // LevelEnd call, also a repeated one.
    Signal<bool> onLevelEndBookkeeping;
};

}  // namespace lw
