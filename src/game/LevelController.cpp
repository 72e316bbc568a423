#include "game/LevelController.h"

#include "save/SLS.h"

namespace lw {

void LevelController::LevelStart() {
    AbstractLevelController::LevelStart();
    auto& played = SLS::Data().Game.TimesPlayed;
    played.SetValue(played.Value() + 1);
}

void LevelController::LevelEnd(bool win) {
    onLevelEndBookkeeping.Invoke(win);
    AbstractLevelController::LevelEnd(win);
}

}  // namespace lw
