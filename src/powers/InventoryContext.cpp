/*
 * Gives the shared power list to the screen now open and writes the inventory into the save
 * document. Start subscribes to each registered screen's onItemInteraction, so a change there runs
 * SaveChanges without force. SaveChanges rebuilds the stored powers from what the list and slots
 * hold, saves, then has the current screen sort again.
 */
#include "powers/InventoryContext.h"

#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/InventoryItemsController.h"
#include "powers/PowerUI.h"
#include "powers/StoredPowerConversion.h"
#include "save/SLS.h"

namespace lw {

namespace {

// Empty when the slot is missing, holds no power or holds a defence; dynamic_cast of a null
// pointer gives null, so an empty slot needs no check of its own.
std::optional<StoredAttackSettings> StoredAttack(const PowerUI* slot) {
    const auto* atk = slot ? dynamic_cast<const AttackSettings*>(slot->power.get()) : nullptr;
    if (!atk) return std::nullopt;
    return StoredAttackSettings(*atk);
}

std::optional<StoredDefenceSettings> StoredDefence(const PowerUI* slot) {
    const auto* def = slot ? dynamic_cast<const DefenceSettings*>(slot->power.get()) : nullptr;
    if (!def) return std::nullopt;
    return StoredDefenceSettings(*def);
}

const PowerUI* Slot(const InventoryItemsController* inv, size_t i) {
    return inv && i < inv->equipedItems.size() ? inv->equipedItems[i] : nullptr;
}

}  // namespace

void InventoryContext::Start() {
    for (const IndexedInvContext& user : invUsers)
        if (user.context) user.context->onItemInteraction.Add([this] { SaveChanges(false); }, this);
}

void InventoryContext::OnDestroy() {
    tutorialHold_ = false;  // a tutorial's hold never outlives the menu it was held in
    for (const IndexedInvContext& user : invUsers)
        if (user.context) user.context->onItemInteraction.RemoveByKey(this);
}

AbstractInventoryContext<PowerUI>* InventoryContext::currentUser() const {
    if (_currentUser < 0 || _currentUser >= static_cast<int>(invUsers.size())) return nullptr;
    return invUsers[static_cast<size_t>(_currentUser)].context;
}

void InventoryContext::ChangeContext(int screenIndex) {
    // Cleared first, so an unregistered index leaves no current user and later saves skip the
    // sort. When two entries share an index, the first wins.
    _currentUser = -1;
    for (size_t i = 0; i < invUsers.size(); ++i)
        if (invUsers[i].index == screenIndex) {
            _currentUser = static_cast<int>(i);
            break;
        }
    AbstractInventoryContext<PowerUI>* user = currentUser();
    if (!user || !inv) return;
    user->SetupCallbacks(*inv);
    user->SortItems();
}

void InventoryContext::SaveChanges(bool force) {
    SaveLoadData* data = SLS::TryData();
    if (!data || !inv) return;
    const FTUEData& ftue = data->FTUE;
    const bool tutorialPending = ftue.FuseFTUE.Value() || ftue.ElementFTUE.Value() || ftue.EquipFTUE.Value();
    // The hold needs both the flag set by HoldForTutorial and a tutorial still pending; force
    // passes either way.
    if (!force && tutorialHold_ && tutorialPending) return;

    UnequipedData& unequiped = data->Unequiped;
    unequiped.attacks.clear();
    unequiped.defences.clear();
    for (const PowerUI* entry : inv->unequipedItems) {
        if (!entry || !entry->power) continue;
        if (const auto* atk = dynamic_cast<const AttackSettings*>(entry->power.get()))
            unequiped.attacks.emplace_back(*atk);
        else if (const auto* def = dynamic_cast<const DefenceSettings*>(entry->power.get()))
            unequiped.defences.emplace_back(*def);
    }
    EquipedData& equiped = data->Equiped;
    // Slot positions are fixed: 0 defence, 1 target attack, 2 area attack. An empty slot writes an
    // empty optional, which clears the power stored there before.
    equiped.defence = StoredDefence(Slot(inv, 0));
    equiped.targetAttack = StoredAttack(Slot(inv, 1));
    equiped.areaAttack = StoredAttack(Slot(inv, 2));
    SLS::Save();
    if (AbstractInventoryContext<PowerUI>* user = currentUser()) user->SortItems();
    onSaved.Invoke();
}

}  // namespace lw
