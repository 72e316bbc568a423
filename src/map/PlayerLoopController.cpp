/*
 * Drives a level from three events: the hero's arrival, the end of a fight and the start of a
 * loop. An arrival counts the tile, then starts either the next step or a fight; a won fight
 * without a boss starts the next step itself, so the walk feeds itself. Loops are counted a frame
 * late through InvokeExtensions, and onLoop then starts the input sequence, a routine that pauses
 * the level while the choices are shown. _playerState ties these together, deciding whether an
 * arrival is handled and whether a pending loop counts.
 */
#include "map/PlayerLoopController.h"

#include "combat/PlayerAvatarController.h"
#include "combat/PlayerStatsUI.h"

#include <algorithm>

#include "combat/CombatController.h"
#include "combat/CombatResultInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/signal/SignalRegistry.h"
#include "game/LevelController.h"
#include "game/PauseManager.h"
#include "map/IPlayerChoice.h"
#include "map/MapController.h"
#include "map/MovementController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopSettings.h"
#include "map/SlotNPC.h"
#include "map/Tile.h"
#include "powers/PowerMultiplayers.h"
#include "save/SLS.h"
#include "services/Haptics.h"
#include "util/InvokeExtensions.h"

namespace lw {

// How a reached tile shows to tools: its object's name and its place on the road.
static nlohmann::json SignalArgToJson(Tile* tile) {
    // A null tile becomes JSON null. A tile off the road keeps a null roadIndex, and one listed
    // twice in the road reports its last index.
    if (!tile) return nullptr;
    nlohmann::json j = {{"tile", tile->gameObject().name()}, {"roadIndex", nullptr}};
    if (MapController* map = MapController::registered()) {
        for (size_t i = 0; i < map->road.size(); ++i)
            if (map->road[i].get() == tile) j["roadIndex"] = static_cast<int>(i);
    }
    return j;
}

void PlayerLoopController::RegisterSignals() {
    // The signals are static, so one registration serves every level; later calls return at once.
    static bool done = false;
    if (done) return;
    done = true;
    SignalRegistry::Register("PlayerLoopController.onNewTile", onNewTile);
    SignalRegistry::Register("PlayerLoopController.onLoop", onLoop);
    SignalRegistry::Register("PlayerLoopController.onInputSequenceStart", onInputSequenceStart);
    SignalRegistry::Register("PlayerLoopController.onInputSequenceEnd", onInputSequenceEnd);
}

void PlayerLoopController::Start() {
    CombatController::onCombatEnd.Add([this](CombatResultInfo info) { OnCombatEnded(info); }, this);
    // Without a map the total is 0, and the hero is neither placed nor moved on.
    tileTotal = mapC ? static_cast<int>(mapC->road.size()) : 0;
    MovementController* movement = player ? player->movement : nullptr;
    if (movement && mapC) movement->MoveImmediate(mapC->GetCurrent());
    // Added after MoveImmediate, so placing the hero on the start tile cannot count as an arrival
    // here. The start tile is counted by the one-time level state handler below, which makes
    // tileCount 1.
    if (movement) movement->onMoved.Add([this] { OnPlayerMoved(); }, this);
    onLoop.Add([this](int loop) { OnLoop(loop); }, this);
    if (!offsetTilePlayerUI.empty()) onNewTile.Add([this](Tile* tile) { OnNewTile(tile); }, this);
    // The walk begins when the level enters play.
    if (LevelController* level = LevelController::inst())
        level->onLevelState.AddOnce([this] { OnPlayerMoved(); }, this);
    // One frame later, handlers added during this frame hear these signals too. onLoop goes out
    // with the starting count, normally 0, which OnLoop ignores, and onInputSequenceEnd tells
    // listeners that no choice is holding the level.
    InvokeExtensions::Invoke(this, 1, [this] {
        if (playerStatsUI) playerStatsUI->Setup(player);
        if (playerAvatar) playerAvatar->Setup(player);
        onLoop.Invoke(loopCount);
        onInputSequenceEnd.Invoke();
    });
}

void PlayerLoopController::OnDestroy() {
    // The signals outlive the level because they are static. RemoveAll therefore drops the
    // handlers of every listener, not just this object's, while the signals of other classes below
    // lose only this object's handlers.
    onNewTile.RemoveAll();
    onLoop.RemoveAll();
    onInputSequenceEnd.RemoveAll();
    CombatController::onCombatEnd.RemoveByKey(this);
    if (LevelController* level = LevelController::registered()) level->onLevelState.RemoveByKey(this);
    // The pool lives in the main scene; a level torn down without one (a test, the engine going away)
    // has nothing of the pool's to give back.
    if (Engine* engine = Engine::TryGet()) {
        Scene* main = engine->scenes().GetSceneByBuildIndex(0);
        // Pooled objects are given back only when this level sits in another scene than the main
        // one.
        if (main && main != gameObject().scene()) ObjectPool::Get().DespawnAll();
    }
}

void PlayerLoopController::StopPlayer() {
    // Arrivals no longer reach OnPlayerMoved, so the step under way finishes and no arrival starts
    // another.
    if (player && player->movement) player->movement->onMoved.RemoveByKey(this);
}

float PlayerLoopController::PowerMulti() const {
    if (!multis || multis->multis.empty()) return 1;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // index. With three entries, loopCount 1 reads index 1 and loopCount 5 reads index 2.
    const size_t i = std::min(static_cast<size_t>(std::max(loopCount, 0)), multis->multis.size() - 1);
    return multis->multis[i];
}

void PlayerLoopController::RemoveBuildsOffsetsFTUE() {
    offsetTilePlayerUI.clear();
    onNewTile.RemoveByKey(this);
}

void PlayerLoopController::OnPlayerMoved() {
    if (_playerState == PlayerState::Combat) return;
    // Counting comes first, so onNewTile listeners run before the next step or the fight begins.
    CountTile();
    Tile* tile = mapC ? mapC->GetCurrentTile() : nullptr;
    SlotNPC* slot = tile ? tile->GetSlot<SlotNPC>() : nullptr;
    if (!slot || !slot->HasEnemies())
        MovePlayerNext();
    else
        StartCombat(slot);
}

void PlayerLoopController::CountTile() {
    ++tileCount;
    // Raised before the wrap below: with 8 road tiles, the return to the start tile is announced
    // with tileCount 9, then set to 1. An entry of 9 in offsetTilePlayerUI thus matches that
    // return, while an entry of 1 matches only the first tile of the level.
    onNewTile.Invoke(mapC ? mapC->GetCurrentTile() : nullptr);
    if (tileCount == tileTotal + 1) {
        tileCount = 1;
        CountLoop();
    }
}

void PlayerLoopController::CountLoop() {
    ++_pendingLoops;
    // By the next frame a fight on the start tile has set the state to Combat, so this count is
    // dropped and OnCombatEnded asks for it again. The loop is then counted once, after the win;
    // after a loss the state stays Combat and it is not counted.
    InvokeExtensions::Invoke(this, 1, [this] {
        --_pendingLoops;
        if (_playerState != PlayerState::Moving) return;
        ++loopCount;
        onLoop.Invoke(loopCount);
    });
}

int PlayerLoopController::loopReached() const {
    // Example: a boss beaten on the start tile with loopCount 8 leaves one loop pending and the
    // state Moving, so this gives 10 although loopCount becomes 9 only in the next frame.
    return loopCount + 1 + (_pendingLoops > 0 && _playerState == PlayerState::Moving ? 1 : 0);
}

void PlayerLoopController::MovePlayerNext() {
    if (player && player->movement && mapC) player->movement->Move(mapC->GetNext());
}

void PlayerLoopController::StartCombat(SlotNPC* slot) {
    _currentSlot = slot;
    // Set before InitiateCombat, so that a fight ending inside that call is not overwritten with
    // Combat afterwards.
    _playerState = PlayerState::Combat;
    if (!combatC) return;
    Tile* next = mapC ? mapC->GetNextTile() : nullptr;
    SlotNPC* nextSlot = next ? next->GetSlot<SlotNPC>() : nullptr;
    // Passed on before the fight starts, so the combat controller already knows whether another
    // fight waits on the next tile.
    combatC->SetNextTileInfo(nextSlot && nextSlot->HasEnemies());
    combatC->InitiateCombat(slot, player);
}

void PlayerLoopController::OnCombatEnded(const CombatResultInfo& info) {
    // tileCount 1 means the fight stood on the start tile, where the count asked for on arrival
    // was dropped. The new request is judged a frame later, by the state set below.
    if (tileCount == 1) CountLoop();
    if (info.playerWin) {
        _playerState = PlayerState::Moving;
        // Emptied before the hero walks on, or the same enemies would stop him again in the next
        // loop. The reference is checked because the slot may be gone by now.
        if (SlotNPC* slot = _currentSlot.get()) slot->ClearEnemies();
        // A boss win ends the level without another step; the state is already Moving, so
        // loopReached includes a pending loop.
        if (info.boss) {
            if (LevelController* level = LevelController::inst()) level->LevelEnd(true);
            return;
        }
        MovePlayerNext();
        return;
    }
    StopPlayer();
    if (LevelController* level = LevelController::inst()) level->LevelEnd(false);
}

void PlayerLoopController::OnLoop(int loop) {
    // Loop 0 is the announcement made by Start, not a completed loop.
    if (loop == 0) return;
    if (SaveLoadData* data = SLS::TryData()) data->Game.TotalLoopCount.Add(1);
    // With totalLoopCount 10, loops 1 to 9 run the sequence. Loop 10, or any loop without
    // settings, reports the end at once, so listeners waiting for it are not left hanging.
    if (settings && loop < settings->totalLoopCount)
        RunInputSequence();
    else
        onInputSequenceEnd.Invoke();
}

void PlayerLoopController::OnNewTile(Tile*) {
    for (int offset : offsetTilePlayerUI)
        if (offset == tileCount) RunInputSequence();
}

void PlayerLoopController::RunInputSequence() {
    Engine::Get().routines().Start(InputSequence(), this);
}

Routine PlayerLoopController::InputSequence() {
    Haptics::Heavy();
    // Paused before the first wait, so the level stands still from the start of the sequence until
    // the Resume at its end.
    PauseManager::Pause();
    InvokeExtensions::Invoke(this, 1, [] { onInputSequenceStart.Invoke(); });
    co_await WaitSeconds{InvokeExtensions::GameSeconds(settings ? settings->delayPlayerUI : 0.0f)};

    // A level that ended meanwhile (a tutorial level ends at its first loop) asks nothing more.
    const bool over = LevelController::levelState == LevelState::PostLevel;
    // Whether the level is over is read once, after the delay, and holds for both choices. A
    // skipped choice does not leave the routine, so Resume and the end signal are still reached.
    if (!over && !skipItemUI && itemChoice && itemChoice->HasChoice()) {
        IPlayerChoice* choice = itemChoice;
        WaitForCallback<> chosen(
            [choice](std::function<void()> done) { choice->ShowChoice(std::move(done)); });
        // The routine sleeps here until the choice calls done, so the building choice cannot open
        // over the item choice.
        co_await chosen;
    }
    if (!over && !skipBuildUI && buildChoice && buildChoice->HasChoice()) {
        IPlayerChoice* choice = buildChoice;
        WaitForCallback<> chosen(
            [choice](std::function<void()> done) { choice->ShowChoice(std::move(done)); });
        co_await chosen;
    }
    co_await WaitSeconds{InvokeExtensions::GameSeconds(settings ? settings->loopMoveDelay : 0.0f)};

    // Resumed before the signal, so its listeners find this sequence's pause already lifted.
    PauseManager::Resume();
    onInputSequenceEnd.Invoke();
}

}  // namespace lw
