/*
 * Moves powers between the inventory list and the equipment slots. SetupCallbacks comes first: it
 * ties cards to the prompts and supplies inv_ and _addAction, without which equipping and
 * unequipping do nothing. A tap opens the description panel with EquipPower or UnequipPower as its
 * action, and the record itself is handed from card to card. Results go out through onPowerEquip
 * and onItemInteraction.
 */
#include "powers/PowerEquipController.h"

#include "engine/core/GameObject.h"
#include "game/GameC.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/InventoryItemsController.h"
#include "powers/InventorySortController.h"
#include "powers/ItemUIAnimationController.h"
#include "powers/PowerDescriptionController.h"
#include "powers/PowerUI.h"
#include "powers/StoredPowerConversion.h"
#include "save/SLS.h"
#include "util/InvokeExtensions.h"

namespace lw {

void PowerEquipController::Start() {
    _anim = ItemUIAnimationController::registered();
    GameC::onMenuLoad.Add([this] { LoadEquiped(); }, this);
}

void PowerEquipController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

// The type number is used directly as an index into eqiupedItems, so it must agree with the order
// in which LoadEquiped fills the slots: defence 0, target attack 1, area attack 2.
int PowerEquipController::SlotOf(const PowerSettings& power) {
    return static_cast<int>(power.TypeId());
}

int PowerEquipController::IndexOfSlot(const PowerUI* slot) const {
    for (size_t i = 0; i < eqiupedItems.size(); ++i)
        if (eqiupedItems[i] == slot) return static_cast<int>(i);
    return -1;
}

void PowerEquipController::LoadEquiped() {
    // Every slot is emptied first, so one without a stored power does not keep its old card.
    for (PowerUI* slot : eqiupedItems)
        if (slot) slot->EmptyUI();
    const SaveLoadData* data = SLS::TryData();
    auto slot = [this](size_t i) { return i < eqiupedItems.size() ? eqiupedItems[i] : nullptr; };
    if (data) {
        const EquipedData& e = data->Equiped;
        if (e.defence && slot(0)) slot(0)->SetupUI(ConvertToScriptable(*e.defence));
        if (e.targetAttack && slot(1)) slot(1)->SetupUI(ConvertToScriptable(*e.targetAttack));
        if (e.areaAttack && slot(2)) slot(2)->SetupUI(ConvertToScriptable(*e.areaAttack));
    }
    SortItems();
}

void PowerEquipController::EquipPrompt(PowerUI* entry) {
    if (!powerDescription) return;
    // The action is set before the panel is shown, so the panel never opens with the action of an
    // earlier card.
    powerDescription->SetAction([this](PowerUI* p) { EquipPower(p); });
    powerDescription->ActionTextEquip();
    powerDescription->ShowDescription(entry);
}

void PowerEquipController::UnequipPrompt(PowerUI* slot) {
    if (!powerDescription) return;
    powerDescription->SetAction([this](PowerUI* p) { UnequipPower(p); });
    powerDescription->ActionTextUnequip();
    powerDescription->ShowDescription(slot);
}

void PowerEquipController::SetupCallbacks(InventoryItemsController& inv) {
    inv_ = &inv;
    for (PowerUI* entry : inv.unequipedItems)
        if (entry) entry->SetCallback([this](PowerUI* e) { EquipPrompt(e); });
    for (PowerUI* slot : inv.equipedItems)
        if (slot) slot->SetCallback([this](PowerUI* s) { UnequipPrompt(s); });
    uneqiupedItems = &inv.unequipedItems;
    // Holds a reference to inv, so the inventory must outlive this function object. The new card
    // is kept in _lastItem for UnequipPower, and needs its own callback because the loop above has
    // only reached the cards that existed then.
    _addAction = [this, &inv](std::shared_ptr<PowerSettings> p) {
        _lastItem = inv.AddItem(std::move(p));
        if (_lastItem) _lastItem->SetCallback([this](PowerUI* e) { EquipPrompt(e); });
    };
}

void PowerEquipController::SortItems() {
    if (sorter) sorter->SortEquip();
}

// Puts the card's power into the slot of its type. If slot 1 holds A and B is equipped, A first
// returns to the list through UnequipPower, then B fills the slot; such a swap raises
// onItemInteraction twice.
void PowerEquipController::EquipPower(PowerUI* power) {
    if (!power) return;
    if (!power->power) {
        onItemInteraction.Invoke();
        return;
    }
    // Only a card of the list can be equipped: one that went into a slot already, or back to the pool,
    // must not put its power into a slot a second time.
    if (!inv_ || !inv_->Lists(power)) return;
    const int target = SlotOf(*power->power);
    if (target < 0 || target >= static_cast<int>(eqiupedItems.size()) || !eqiupedItems[target]) return;
    PowerUI* slot = eqiupedItems[static_cast<size_t>(target)];
    if (slot->power) UnequipPower(slot);
    // A shared pointer of its own keeps the record alive and at hand after the card has been
    // despawned.
    std::shared_ptr<PowerSettings> record = power->power;
    slot->SetupUI(record);
    // Started before the despawn, while the card still stands at its place in the list.
    if (_anim) _anim->AnimatePower(&power->transform(), &slot->transform(), record);
    power->DespawnSelf();
    onPowerEquip.Invoke(record);
    onItemInteraction.Invoke();
}

// Accepts only a filled card that is one of the slots; anything else is ignored.
void PowerEquipController::UnequipPower(PowerUI* power) {
    const int index = IndexOfSlot(power);
    if (index < 0 || !power->power || !_addAction) return;
    // The record is passed on while the slot still holds it, so this must stay ahead of EmptyUI.
    _addAction(power->power);
    PowerUI* back = _lastItem;
    power->EmptyUI();
    // One frame later the returned card has its place in the list.
    Ref<PowerUI> from(power), to(back);
    // Within that frame either card may go away or the returned one may lose its power, for
    // example by being equipped again, so all are tested before the animation.
    InvokeExtensions::Invoke(this, 1, [this, from, to] {
        PowerUI* slot = from.get();
        PowerUI* entry = to.get();
        if (_anim && slot && entry && entry->power)
            _anim->AnimatePower(&slot->transform(), &entry->transform(), entry->power);
    });
    onItemInteraction.Invoke();
}

}  // namespace lw
