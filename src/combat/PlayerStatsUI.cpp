/*
 * Keeps the hero's panel in step with the hero through events. Setup binds the sources, subscribes
 * and draws everything once; afterwards damage and regeneration redraw the hit points, a stats
 * change redraws bar, numbers and powers, an equip fills item cards, and an attack moves the
 * cooldowns. Widgets are optional: each drawing method skips the ones that are null. Cooldown
 * progress is driven by attacks alone, not read back from the stats.
 */
#include "combat/PlayerStatsUI.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "combat/AttackController.h"
#include "combat/HudItemCard.h"
#include "combat/Killable.h"
#include "combat/StatsController.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "map/PlayerController.h"
#include "powers/InventoryController.h"
#include "powers/InventoryItemInfo.h"
#include "powers/PowerCooldownUI.h"
#include "util/NumberFormat.h"

namespace lw {

void PlayerStatsUI::Setup(PlayerController* pc) {
    // This must run before the refs below are replaced, since they lead to the old hero's events.
    // With a null `pc` the panel stays unsubscribed and keeps its last drawing.
    Unsubscribe();
    if (!pc) return;
    player = pc->killable;
    atkC = pc->attackC;
    stats = pc->killable ? pc->killable->stats : nullptr;
    if (Killable* k = player.get()) {
        k->onDamage.Add([this](DamageInfo) { DrawHp(); }, this);
        k->onRegen.Add([this](int) { DrawHp(); }, this);
    }
    if (StatsController* s = stats.get()) s->stats.onStatsChange.Add([this] { DrawAllStats(); }, this);
    if (AttackController* a = atkC.get()) a->onAttack.Add([this](AttackInfo atk) { PassTurn(atk); }, this);
    inventory = pc->GetComponent<InventoryController>();
    if (InventoryController* inv = inventory.get())
        inv->onItemEquip.Add(
            [this](const std::shared_ptr<InventoryItemInfo>& item) {
                if (item) DrawItem(*item);
            },
            this);
    // Cooldowns and items may still show the previous hero, and DrawAllStats does not draw the
    // item cards.
    ResetCooldowns();
    ClearItems();
    DrawAllStats();
}

void PlayerStatsUI::Unsubscribe() {
    if (Killable* k = player.get()) {
        k->onDamage.RemoveByKey(this);
        k->onRegen.RemoveByKey(this);
    }
    if (StatsController* s = stats.get()) s->stats.onStatsChange.RemoveByKey(this);
    if (AttackController* a = atkC.get()) a->onAttack.RemoveByKey(this);
    if (InventoryController* inv = inventory.get()) inv->onItemEquip.RemoveByKey(this);
}

void PlayerStatsUI::OnDestroy() {
    Unsubscribe();
}

const Stats* PlayerStatsUI::liveStats() const {
    StatsController* s = stats.get();
    return s ? &s->stats : nullptr;
}

void PlayerStatsUI::DrawAllStats() {
    DrawHp();
    DrawStats();
    DrawPowers();
}

void PlayerStatsUI::DrawHp() {
    Killable* k = player.get();
    if (!k) return;
    const int max = k->maxHp();
    if (hpBar) {
        hpBar->SetRange(0, static_cast<float>(max));
        hpBar->SetValue(static_cast<float>(k->hp));
    }
    // Only the text is clamped, so -5 of 40 reads "0/40" while the bar gets the raw value. The
    // inner max keeps the upper bound from falling below 0, which std::clamp requires.
    if (hpText)
        hpText->SetText(std::to_string(std::clamp(k->hp, 0, std::max(max, 0))) + "/" + std::to_string(max));
}

void PlayerStatsUI::DrawStats() {
    const Stats* s = liveStats();
    if (!s || !statsText) return;
    // Dodge is stored as a fraction, so 0.25 is written as 25%.
    statsText->SetText(std::to_string(s->baseAttackDamage) + "\n" + GeneralNumber(s->armor) + "\n" +
                       std::to_string(s->regenHp) + "/s\n" + GeneralNumber(s->dodge * 100) + "%");
}

void PlayerStatsUI::DrawItem(const InventoryItemInfo& item) {
    for (HudItemCard* card : itemIcons)
        if (card && card->itemType == item.itemType) card->SetupUI(item);
}

void PlayerStatsUI::DrawPowers() {
    const Stats* s = liveStats();
    auto card = [this](size_t i) { return i < powers.size() ? powers[i] : nullptr; };
    if (PowerUI* def = card(0)) {
        if (s && s->defence)
            def->LoadUI(s->defence);
        else
            def->EmptyUI();
    }
    // Both attack cards are emptied first, because the list may hold no attack for one of them.
    for (size_t i : {size_t{1}, size_t{2}})
        if (PowerUI* c = card(i)) c->EmptyUI();
    if (!s || !s->attacks) return;
    for (const auto& atk : *s->attacks) {
        if (!atk) continue;
        // Cards are chosen by the area flag, not by list position; of two attacks of the same
        // kind, the later one is shown.
        if (PowerUI* c = card(atk->area ? 2 : 1)) c->LoadUI(atk);
    }
}

void PlayerStatsUI::ResetCooldowns() {
    for (size_t i = 0; i < powers.size(); ++i)
        if (PowerCooldownUI* card = CooldownCard(static_cast<int>(i))) card->SetFillFull();
}

void PlayerStatsUI::ClearItems() {
    for (HudItemCard* card : itemIcons)
        if (card) card->EmptyUI();
}

PowerCooldownUI* PlayerStatsUI::CooldownCard(int index) const {
    if (index < 0 || index >= static_cast<int>(powers.size())) return nullptr;
    // The cast gives null both for an empty slot and for a card that does not count turns, so
    // callers need a single check.
    return dynamic_cast<PowerCooldownUI*>(powers[static_cast<size_t>(index)]);
}

void PlayerStatsUI::PassTurn(AttackInfo atk) {
    if (PowerCooldownUI* used = CooldownCard(atk.id)) used->SetFillEmpty();
    // The card just emptied is left out, or it would gain a step on the turn it was used. For id
    // 1, card 1 empties and card 2 refills; for id 0, both refill. Starting at 1 leaves out the
    // defence card.
    for (int i = 1; i < static_cast<int>(powers.size()); ++i)
        if (PowerCooldownUI* waiting = i != atk.id ? CooldownCard(i) : nullptr) waiting->SetFillPlusOne();
}

}  // namespace lw
