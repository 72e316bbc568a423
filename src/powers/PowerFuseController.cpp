/*
 * Moves list entries into fuse slots and back, keeping three things in step: the record a slot
 * shows, the entry held in `_fused` at the same index, and the tap actions of both cards.
 * InsertPower and RemovePower swap those actions, so the next tap undoes the last, and a completed
 * move ends with UpdateButton. Fuse makes all its checks before its first change, then consumes
 * the later slots and strengthens the record left in the first.
 */
#include "powers/PowerFuseController.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "powers/InventoryItemsController.h"
#include "powers/InventorySortController.h"
#include "powers/ItemUIAnimationController.h"
#include "powers/PowerSettings.h"
#include "powers/PowerUI.h"
#include "ui/SparkBurstUI.h"

namespace lw {

void PowerFuseController::Start() {
    _anim = ItemUIAnimationController::registered();
    _fused.assign(powersToFuse.size(), nullptr);
    for (PowerUI* slot : powersToFuse)
        if (slot) slot->EmptyUI();
    if (fuseButton) fuseButton->onClick.Add([this] { Fuse(); }, this);
    UpdateButton();
}

int PowerFuseController::SlotIndex(const PowerUI* slot) const {
    for (size_t i = 0; i < powersToFuse.size(); ++i)
        if (powersToFuse[i] == slot) return static_cast<int>(i);
    return -1;
}

// Slots can be emptied in any order, so this scans instead of reading index 0: with slot 0 free
// and slot 1 filled, the entry of slot 1 is the measure.
const PowerUI* PowerFuseController::Reference() const {
    for (const PowerUI* entry : _fused)
        if (entry && entry->power) return entry;
    return nullptr;
}

bool PowerFuseController::CheckParts() const {
    if (powersToFuse.empty()) return false;
    for (const PowerUI* slot : powersToFuse)
        if (!slot || !slot->power) return false;
    return true;
}

void PowerFuseController::UpdateButton() {
    if (fuseButton) fuseButton->SetInteractable(CheckParts());
}

// The kept pointer lets InsertPower and Fuse ask whether an entry is still listed; while it is
// null they skip that check.
void PowerFuseController::SetupCallbacks(InventoryItemsController& inv) {
    inv_ = &inv;
    for (PowerUI* entry : inv.unequipedItems)
        if (entry) entry->SetCallback([this](PowerUI* e) { InsertPower(e); });
}

void PowerFuseController::SortItems() {
    if (sorter) sorter->SortFuse();
}

void PowerFuseController::InsertPower(PowerUI* power) {
    if (!power || !power->power || (inv_ && !inv_->Lists(power))) return;
    if (std::find(_fused.begin(), _fused.end(), power) != _fused.end()) return;  // placed already
    // Both vectors must have the same length, because the loop below writes `_fused[i]` with an
    // index taken from the slots.
    if (_fused.size() != powersToFuse.size()) _fused.assign(powersToFuse.size(), nullptr);
    // One comparison is enough: every power placed before went through the same test, so all of
    // them match each other.
    if (const PowerUI* first = Reference()) {
        const CompareResult r = first->power->Compare(power->power.get());
        if (r == CompareResult::Rareness) {
            onWrongRareness.Invoke();
            return;
        }
        if (r == CompareResult::Power) {
            onWrongPower.Invoke();
            return;
        }
    }
    // With no free slot the loop runs out and the tap changes nothing.
    for (size_t i = 0; i < powersToFuse.size(); ++i) {
        PowerUI* slot = powersToFuse[i];
        if (!slot || slot->power) continue;
        slot->SetupUI(power->power);
        // Both actions carry the same entry and slot pair, so a tap on either card reaches
        // RemovePower with matching arguments.
        slot->SetCallback([this, power](PowerUI* s) { RemovePower(power, s); });
        power->SetCallback([this, slot](PowerUI* e) { RemovePower(e, slot); });
        power->SelectedUI(true);
        if (_anim) _anim->AnimatePower(&power->transform(), &slot->transform(), power->power);
        _fused[i] = power;
        break;
    }
    UpdateButton();
}

void PowerFuseController::RemovePower(PowerUI* og, PowerUI* fuzed) {
    const int index = SlotIndex(fuzed);
    // The pair must still belong together; an action left from an earlier placement ends here.
    if (!og || index < 0 || static_cast<size_t>(index) >= _fused.size() || _fused[index] != og) return;
    og->SelectedUI(false);
    og->SetCallback([this](PowerUI* e) { InsertPower(e); });
    fuzed->EmptyUI();
    // EmptyUI stops taps but leaves the listener, which OnEnter would still run, so it is removed
    // as well.
    if (Button* b = fuzed->button) b->onClick.RemoveAll();
    _fused[static_cast<size_t>(index)] = nullptr;
    if (_anim && og->power) _anim->AnimatePower(&fuzed->transform(), &og->transform(), og->power);
    UpdateButton();
}

void PowerFuseController::Fuse() {
    if (!CheckParts() || _fused.size() != powersToFuse.size() || !_fused[0] || !_fused[0]->power) return;
    // Every placed power must still be the same power in the list (defensive: the slots are only ever
    // filled through InsertPower).
    for (const PowerUI* entry : _fused)
        if (!entry || !entry->power || (inv_ && !inv_->Lists(entry)) ||
            _fused[0]->power->Compare(entry->power.get()) != CompareResult::Good)
            return;
    if (_fused[0]->power->rareness >= InventorySortController::TopRareness()) {
        onTopRareness.Invoke();
        return;
    }
    if (fuseButton) fuseButton->SetInteractable(false);
    // CheckParts has ruled out an empty list, so the unsigned subtraction cannot wrap. Three slots
    // give i = 2, then 1; slot 0 is left for the survivor.
    for (size_t i = powersToFuse.size() - 1; i >= 1; --i) {
        PowerUI* slot = powersToFuse[i];
        slot->EmptyUI();
        if (Button* b = slot->button) b->onClick.RemoveAll();
        PowerUI* consumed = _fused[i];
        // Cleared before the despawn, which raises onDespawn at once: a listener must not find the
        // departing entry still placed.
        _fused[i] = nullptr;
        consumed->DespawnSelf();
    }
    PowerUI* survivor = _fused[0];
    PowerUI* slot0 = powersToFuse[0];
    if (fuseVfx) fuseVfx->Play();
    // Entry and slot share one record, so a single PowerUp serves both and each card only needs a
    // redraw. The redraw drops the picked look, which is why SelectedUI follows it.
    survivor->power->PowerUp();
    survivor->ReloadUI();
    survivor->SelectedUI(true);
    slot0->ReloadUI();
    if (_anim)
        _anim->AnimateAnyDontDestroy(&slot0->transform(), &slot0->transform(),
                                     slot0->gameObject().rectTransform());
    onFuse.Invoke();
    onItemInteraction.Invoke();
}

void PowerFuseController::OnEnter(int) {
    for (PowerUI* slot : powersToFuse) {
        if (!slot) continue;
        // Runs the slot's RemovePower action, which gives the list entry its normal look and
        // insert action back. `_fused` has to be cleared after this loop, since RemovePower
        // ignores a pair it no longer finds there.
        slot->ActivateAndClearCallback();
        slot->EmptyUI();
    }
    std::fill(_fused.begin(), _fused.end(), nullptr);
    if (fuseButton) fuseButton->SetInteractable(false);
}

}  // namespace lw
