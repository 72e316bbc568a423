#pragma once
// The fuse screen: three fuse slots over the shared power list. A tap on a listed power places it in the
// first free slot when it is the same power (kind, element, rareness) as the ones already placed, or
// says why not; a tap on a placed power (in the list or in its slot) takes it out again. With every slot
// filled the fuse button grows the first placed power by one rareness and consumes the others; it costs
// nothing, is written back at once, and refuses (saying why) a set already at the top rareness.
//
// `_fused[i]` is the list entry shown in slot i (null when the slot is empty), so taking a power out of
// any slot leaves that slot free for the next one.

#include <vector>

#include "engine/signal/Signal.h"
#include "powers/AbstractInventoryContext.h"

namespace lw {

class Button;
class InventoryItemsController;
class ItemUIAnimationController;
class PowerUI;
class SparkBurstUI;

class PowerFuseController : public AbstractInventoryContext<PowerUI> {
public:
    std::vector<PowerUI*> powersToFuse;  // the slots; the power in the first survives
    Button* fuseButton = nullptr;
    SparkBurstUI* fuseVfx = nullptr;
    std::vector<PowerUI*> _fused;  // by slot: the list entry placed there, or null
    WiredEvent<> onFuse;
    WiredEvent<> onWrongPower;     // another kind or element was offered
    WiredEvent<> onWrongRareness;  // the same power at another rareness was offered
    WiredEvent<> onTopRareness;    // the placed powers are at the top rareness already
    ItemUIAnimationController* _anim = nullptr;

    void SetupCallbacks(InventoryItemsController& inv) override;
    void SortItems() override;
    void InsertPower(PowerUI* power);
    void RemovePower(PowerUI* og, PowerUI* fuzed);
    // Every slot holds a power.
    bool CheckParts() const;
    void Fuse();
    // Takes every placed power back out (the menu's screen changed); the argument is not used.
    void OnEnter(int id);

    void Start() override;

private:
    // The power placed first in slot order (what an offered power is compared with), or null.
    const PowerUI* Reference() const;
    int SlotIndex(const PowerUI* slot) const;
    void UpdateButton();

    InventoryItemsController* inv_ = nullptr;
};

}  // namespace lw
