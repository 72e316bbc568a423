#pragma once
// The heart of a level: walks the hero around the road tile by tile, counts tiles and loops, stops the
// hero for a fight on every tile that holds enemies and hands the fight to the combat controller, and at
// the start of every loop but the last pauses the level for the player's choices (the input sequence).
// A lost fight loses the level, a won boss fight wins it.
//
// Order within a frame matters to listeners: reaching a tile raises onNewTile before the next step
// starts, so a tutorial can pause the hero there; the loop is counted one frame after the arrival.

#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/signal/Signal.h"
#include "map/PlayerState.h"

namespace lw {

class PlayerStatsUI;
class PlayerAvatarController;

class CombatController;
class IPlayerChoice;
class MapController;
class PlayerController;
class SlotNPC;
class Tile;
struct CombatResultInfo;
struct PlayerLoopSettings;
struct PowerMultiplayers;

class PlayerLoopController : public MonoSingleton<PlayerLoopController> {
public:
    MapController* mapC = nullptr;
    CombatController* combatC = nullptr;
    PlayerController* player = nullptr;
    // The hero panel and avatar, set up one frame after the loop starts (null: no panel).
    PlayerStatsUI* playerStatsUI = nullptr;
    PlayerAvatarController* playerAvatar = nullptr;
    // The choices of the input sequence, in this order; null: that choice is not there yet.
    IPlayerChoice* itemChoice = nullptr;   // the level inventory's item choice
    IPlayerChoice* buildChoice = nullptr;  // the building system's offer
    PlayerLoopSettings* settings = nullptr;
    PowerMultiplayers* multis = nullptr;  // may be null: every loop then has the factor 1
    // Tile counts at which the input sequence runs as well (tutorial levels).
    std::vector<int> offsetTilePlayerUI;
    bool skipBuildUI = false;
    bool skipItemUI = false;
    int tileCount = 0;  // tiles reached in this loop, the start tile counting as 1
    int tileTotal = 0;  // road tiles
    int loopCount = 0;  // completed loops

    // Game-wide, shared by every level.
    static inline Signal<Tile*> onNewTile;
    static inline Signal<int> onLoop;
    static inline Signal<> onInputSequenceStart;
    static inline Signal<> onInputSequenceEnd;
    // Names the signals for tools and the driver ("PlayerLoopController.onLoop", ...).
    static void RegisterSignals();

    // The hero stops after its current step.
    void StopPlayer();
    // The enemies' strength factor of the current loop: 1 without multis, else multis[loopCount] (the
    // last entry past the end of the list).
    float PowerMulti() const;
    PlayerState playerState() const { return _playerState; }
    // The loop the hero is in, the first being 1: loopCount + 1, and one more for a loop completed in
    // this frame that counts in the next (a fight won on the start tile, the boss's among them).
    int loopReached() const;

    // Bound to tutorial steps.
    void RemoveBuildsOffsetsFTUE();
    void SkipBuildUIFTUE(bool val) { skipBuildUI = val; }
    void SetSkipBuildFTUE(bool b) { skipBuildUI = b; }
    void SkipItemUIFTUE(bool val) { skipItemUI = val; }
    void SetSkipItemFTUE(bool b) { skipItemUI = b; }

    void Start() override;
    void OnDestroy() override;

private:
    int _pendingLoops = 0;  // loops completed whose count comes in the next frame
    void OnPlayerMoved();
    void CountTile();
    void CountLoop();
    void StartCombat(SlotNPC* slot);
    void OnCombatEnded(const CombatResultInfo& info);
    void OnLoop(int loop);
    void OnNewTile(Tile* tile);
    void RunInputSequence();
    Routine InputSequence();
    void MovePlayerNext();

    PlayerState _playerState = PlayerState::Moving;
    Ref<SlotNPC> _currentSlot;
};

}  // namespace lw
