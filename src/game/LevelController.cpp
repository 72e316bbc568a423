#include "game/LevelController.h"

#include "save/SLS.h"

namespace lw {

void LevelController::LevelStart() {
    AbstractLevelController::LevelStart();
    SLS::Data().Game.TimesPlayed.Add(1);
}

void LevelController::LevelEnd(bool win) {
    onLevelEndBookkeeping.Invoke(win);
    AbstractLevelController::LevelEnd(win);
}

}  // namespace lw
