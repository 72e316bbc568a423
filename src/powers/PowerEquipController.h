#pragma once
// The equip screen: three slots (defence, target attack, area attack) over the shared power list. A tap
// on a listed power opens its description with "EQUIP", a tap on a filled slot with "UNEQUIP". Equipping
// puts the power into the slot of its kind and sends the power that was there back to the list; every
// change is written back at once. The hero takes exactly the three slotted powers into the next level.
//
// A card that is no longer listed (equipped already, back in the pool) or a slot that is empty is
// ignored, so no sequence of taps can put one power in two places.

#include <functional>
#include <memory>
#include <vector>

#include "engine/signal/Signal.h"
#include "powers/AbstractInventoryContext.h"

namespace lw {

class InventoryItemsController;
class ItemUIAnimationController;
class PowerDescriptionController;
class PowerUI;
struct PowerSettings;

class PowerEquipController : public AbstractInventoryContext<PowerUI> {
public:
    PowerDescriptionController* powerDescription = nullptr;
    std::vector<PowerUI*> eqiupedItems;                     // 0 defence, 1 target attack, 2 area attack
    const std::vector<PowerUI*>* uneqiupedItems = nullptr;  // the shared list, once bound
    WiredEvent<std::shared_ptr<PowerSettings>> onPowerEquip;
    std::function<void(std::shared_ptr<PowerSettings>)> _addAction;
    ItemUIAnimationController* _anim = nullptr;
    PowerUI* _lastItem = nullptr;

    // Fills the slots from the save document's equipped powers.
    void LoadEquiped();
    void SetupCallbacks(InventoryItemsController& inv) override;
    void SortItems() override;
    void EquipPower(PowerUI* power);
    void UnequipPower(PowerUI* power);

    // The slot a power of this kind goes into.
    static int SlotOf(const PowerSettings& power);

    void Start() override;
    void OnDestroy() override;

private:
    void EquipPrompt(PowerUI* entry);
    void UnequipPrompt(PowerUI* slot);
    int IndexOfSlot(const PowerUI* slot) const;

    InventoryItemsController* inv_ = nullptr;
};

}  // namespace lw
