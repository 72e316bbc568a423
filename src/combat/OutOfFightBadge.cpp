/*
 * Shows or hides a world sign from the shared combat start and end events, the death of a Killable
 * on the same object and, where an enemy place is watched, a count polled in Update. All of these
 * lead to Refresh, which works out visibility afresh from current state instead of toggling it.
 * Handlers are added with `this` as their key, and OnDestroy removes them by that key.
 */
#include "combat/OutOfFightBadge.h"

#include <string>

#include "combat/CombatController.h"
#include "combat/Killable.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldBadge.h"
#include "map/SlotNPC.h"

namespace lw {

void OutOfFightBadge::Start() {
    if (auto* owner = GetComponent<Killable>()) {
        // TakeDamage lowers hp before Die raises this event, so Refresh already finds the owner
        // dead.
        owner->onDeath.Add([this] { Refresh(); }, this);
        owner_ = owner;
    }
    CombatController::onCombatStart.Add(
        [this] {
            _inFight = true;
            Refresh();
        },
        this);
    CombatController::onCombatEnd.Add(
        [this](CombatResultInfo) {
            _inFight = false;
            Refresh();
        },
        this);
    Refresh();
}

void OutOfFightBadge::OnDestroy() {
    if (Killable* owner = owner_.get()) owner->onDeath.RemoveByKey(this);
    CombatController::onCombatStart.RemoveByKey(this);
    CombatController::onCombatEnd.RemoveByKey(this);
}

void OutOfFightBadge::OnSpawned() {
    // A reused object would otherwise keep the flag from its last use and stay hidden.
    _inFight = false;
    Refresh();
}

void OutOfFightBadge::Update() {
    // Only a count changes by itself, and only the eye needs it.
    if (!countOf || RenderSystem::Unseen()) return SetUpdating(false);
    Refresh();
}

int OutOfFightBadge::Count() const {
    if (!countOf) return 0;
    int n = 0;
    for (const auto& enemy : countOf->enemies)
        if (enemy && enemy->killable && !enemy->killable->IsDead()) ++n;
    return n;
}

void OutOfFightBadge::Refresh() {
    if (!badge) return;
    if (!countOf) {
        // A character's sign goes with it when it falls.
        const Killable* owner = owner_.get();
        badge->shown = !_inFight && !(owner && owner->IsDead());
        return;
    }
    const int n = Count();
    // With countFrom 3, two living enemies hide the sign and four show "x4".
    badge->shown = !_inFight && n >= countFrom;
    if (badge->shown) badge->text = "x" + std::to_string(n);
}

}  // namespace lw
