/*
 * Wraps this game's record keeping around the base level state machine. Starting a level adds one
 * to the plays counted in the save document. Ending one settles the top score, fills the shared
 * end screen record, hides open choices and raises the bookkeeping signal before the base class
 * takes over, so the record is filled by the time the base LevelEnd runs.
 */
#include "game/LevelController.h"

#include <memory>

#include "map/MaxLoopUI.h"
#include "map/PlayerLoopController.h"
#include "map/PlayerLoopSettings.h"
#include "save/SLS.h"
#include "ui/BuildSelectorControllerUI.h"
#include "ui/EndscreenController.h"
#include "ui/ItemSelectorControllerUI.h"
#include "ui/LevelUI.h"

namespace lw {

void LevelController::LevelStart() {
    AbstractLevelController::LevelStart();
    SLS::Data().Game.TimesPlayed.Add(1);
}

void LevelController::LevelEnd(bool win) {
    // The bookkeeping runs on every call, a repeated one too: the top score, the choices put away.
    if (SaveLoadData* data = SLS::TryData()) {
        PlayerLoopController* loop = PlayerLoopController::registered();
        const int reached = loop ? loop->loopReached() : 0;
        auto& locations = data->Locations.locations;
        const int location = data->Game.Level.Value();
        // Reads the stored score afresh on each call; a location outside the list counts as 0.
        auto top = [&] {
            return location >= 0 && location < static_cast<int>(locations.size())
                       ? locations[static_cast<size_t>(location)].TopScore.Value()
                       : 0;
        };
        // Must be read before SetRecord, which can raise the score. With 12 stored and 15 reached,
        // before stays 12 while the later top() gives 15, and that difference marks a new record.
        const int before = top();
        const bool record = !data->FTUE.CoreFTUE.Value();
        if (record)
            if (MaxLoopUI* maxLoop = MaxLoopUI::inst()) maxLoop->SetRecord(reached);
        // The record is created once and then reused, with its fields overwritten here.
        if (!EndscreenController::info) EndscreenController::info = std::make_shared<EndScreenInfo>();
        EndScreenInfo& info = *EndscreenController::info;
        info.loopReached = reached;
        info.totalLoops = loop && loop->settings ? loop->settings->totalLoopCount : 0;
        info.topScore = top();
        info.newRecord = record && info.topScore > before;
        info.recorded = record;
    }
    if (LevelUI* ui = LevelUI::registered()) {
        if (ui->buildSelectorUI) ui->buildSelectorUI->Hide();
        if (ui->itemSelectorUI) ui->itemSelectorUI->Hide();
    }
    onLevelEndBookkeeping.Invoke(win);
    AbstractLevelController::LevelEnd(win);
}

}  // namespace lw
