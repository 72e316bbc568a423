#include "combat/Killable.h"

#include <algorithm>

#include "combat/CombatMath.h"
#include "combat/ElementUtil.h"
#include "combat/StatsController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "map/PlayerLoopController.h"
#include "powers/InventoryItemInfo.h"
#include "util/Random.h"

namespace lw {

namespace {

// -1 for a target without defence; 0 for a plain attack or one of the defence's own element.
int AttackerAdventage(const Stats& target, Element attack) {
    if (!target.defence) return -1;
    Element def = target.defence->element;
    if (attack == Element::None || attack == def) return 0;
    if (ElementUtil::IsStronger(attack, def)) return 1;
    if (ElementUtil::IsStronger(def, attack)) return -1;
    return 0;
}

}  // namespace

int Killable::maxHp() const {
    if (!stats) return 0;
    if (_hpMulti == 1.0f) return stats->stats.maxHp;
    return CombatMath::Trunc(_hpMulti * static_cast<float>(stats->stats.maxHp));
}

void Killable::TakeDamage(AttackInfo atk) {
    if (_endlessHp || hp <= 0 || !stats) return;
    const Stats& s = stats->stats;
    if (s.dodge > Random::value()) {
        onDodge.Invoke();
        return;
    }
    int d = atk.damage;
    // Both reductions count whole hundreds only, so a hit below 100 is never reduced.
    if (atk.element != Element::None && s.defence &&
        ElementUtil::IsStronger(s.defence->element, atk.element)) {
        const ElementMulti* em = s.GetElementMulti(s.defence->element);
        float m = em ? em->multi : 1.0f;
        d -= CombatMath::Trunc(s.defence->defencePercent * m * static_cast<float>(d / 100));
    }
    d -= CombatMath::Trunc(s.armor * static_cast<float>(d / 100));
    if (d <= 0) {
        onBlock.Invoke();
    } else {
        hp -= d;
        onDamage.Invoke(DamageInfo{d, AttackerAdventage(s, atk.element)});
    }
    if (hp <= 0) Die();
}

void Killable::Die() {
    StopRegeneration();
    onDeath.Invoke();
}

void Killable::OnItemEquip(const InventoryItemInfo& equpedItem) {
    hp += equpedItem.stats.maxHp;
    onRegen.Invoke(hp);
}

void Killable::GodMode() {
    _endlessHp = !_endlessHp;
}

void Killable::Start() {
    hp = maxHp();
    if (stats && stats->stats.regenHp != 0) StartRegeneration();
}

void Killable::OnSpawned() {
    _endlessHp = false;
    PlayerLoopController* loop = PlayerLoopController::registered();
    // The loop's factor scales the maximum itself, for the whole of this hand-out: regeneration fills up
    // to it, and a new object's first run (Start) keeps it.
    _hpMulti = loop ? loop->PowerMulti() : 1.0f;
    hp = maxHp();
    StartRegeneration();
}

void Killable::OnDespawned() {
    StopRegeneration();
}

std::string Killable::RegenTag() const {
    return "_RegenerateHp" + std::to_string(gameObject().GetInstanceID());
}

void Killable::StartRegeneration() {
    StopRegeneration();
    Engine::Get().routines().Start(RegenerateHp(), this, RegenTag());
}

void Killable::StopRegeneration() {
    if (Engine* engine = Engine::TryGet()) engine->routines().StopByTag(RegenTag());
}

Routine Killable::RegenerateHp() {
    // No lower bound and no death check: a negative regeneration drains but never kills.
    for (;;) {
        co_await WaitSeconds{1.0};
        if (!stats || IsPaused() || hp == maxHp()) continue;
        hp = std::min(hp + stats->stats.regenHp, maxHp());
        onRegen.Invoke(hp);
    }
}

}  // namespace lw
