#pragma once
// The player's building choice. At the start of a loop the player loop asks for it: the manager draws
// an offer from the level's pool, the selection screen shows it, the picked building is taken from the
// object pool and waits while every free slot of its kind is highlighted, and the tapped slot gets it.
// onBuildSet tells the waiting player loop that the choice is over.
//
//   idle -> offering (cards shown) -> waiting for a slot (_currentBuild set) -> idle after onBuildSet
//
// The level works on its own copy of the pool: picks count entries down and use up limited ones, and
// the asset stays as the designer wrote it.

#include <functional>
#include <vector>

#include "build/BuildCount.h"
#include "build/SlotList.h"
#include "engine/core/MonoSingleton.h"
#include "engine/core/Object.h"
#include "engine/signal/Signal.h"
#include "map/IPlayerChoice.h"

namespace lw {

class Build;
class BuildSelectorControllerUI;
class SlotBuild;
struct BuildManagerSettings;
struct BuildPrefab;
struct ShakePreset;

class BuildingSystemManager : public MonoSingleton<BuildingSystemManager>, public IPlayerChoice {
public:
    const BuildManagerSettings* settings = nullptr;
    const ShakePreset* shake = nullptr;  // played on every placement
    // One list per place type in enum order (Road, Close, Far); found in the scene at start when empty.
    std::vector<SlotList> buildSlots;
    // The level's working copy of the pool, with the counts left.
    std::vector<BuildCount> _buildPool;
    // The selection screen; taken from the level's interface at start when not set.
    BuildSelectorControllerUI* _buildCUI = nullptr;
    // The picked building waiting for a slot, and the slot being built on.
    Ref<Build> _currentBuild;
    Ref<SlotBuild> _currentSlot;

    Signal<Build*> onBuildSet;  // after the player's building is placed
    Signal<> onBuildSelected;   // after the player picked a card

    // Keeps `stngs` and makes the working pool a fresh copy of its pool.
    void ChangeSettings(const BuildManagerSettings* stngs);
    // Every build slot of the scene, one list per place type in enum order.
    void FindBuildSlots();
    // Shows the offer, drawn from the pool entries that have a free slot of their kind; `callback` runs
    // once the picked building has been placed.
    void PlayerBuildSelection(std::function<void()> callback);
    // The player picked `build`: counts it down, takes an instance and highlights the fitting free slots.
    void InitBuild(const BuildPrefab* build);
    // The player tapped `slot`: the waiting building goes there. Nothing while no building waits.
    void SetBuild(SlotBuild* slot);
    void PlaceBuild();
    void ShowEmptySlots();
    void HideEmptySlots();
    // Lowers the first pool entry of `build` by one and removes it when that was its last pick; an
    // unlimited entry (-1) only goes further below zero and stays.
    void RemoveBuildCount(const BuildPrefab* build);

    // Tutorial steps.
    void SetBuildAutoFTUE();                      // the waiting building onto the first Close slot
    void SetBuildFTUE(const BuildPrefab* build);  // pool entry 0 becomes (build, unlimited)
    void SetSlotFTUE(SlotBuild* slot);            // `slot` moves to the front of the Close list
    SlotBuild* GetSlotFTUE() const;               // the first Close slot, or null

    // The unoccupied slots of one place type, in list order.
    std::vector<SlotBuild*> FreeSlots(BuildPlaceType type) const;
    bool HasFreeSlot(BuildPlaceType type) const { return !FreeSlots(type).empty(); }
    // The player loop's building choice. There is one when there is a selection screen, the pool is not
    // empty and at least one pool building has a free slot of its kind, so a loop never offers what
    // could not be placed anywhere at all (an offer may still hold a building without room when others
    // have it; the level's pool and slots avoid that).
    bool HasChoice() const override;
    void ShowChoice(std::function<void()> done) override { PlayerBuildSelection(std::move(done)); }

    void Start() override;
    void OnDestroy() override;

private:
    const SlotList* ListOf(BuildPlaceType type) const;
    SlotList* ListOf(BuildPlaceType type);
};

}  // namespace lw
