/*
 * Runs a character's turns as a cycle: SelectAttack chooses a power, deals the hits and schedules
 * AttackCooldown, which lowers the cooldowns and raises onAttackReady, where the next SelectAttack
 * is asked for. Cooldowns share their index with the attack list, so reordering that list during a
 * fight would mix them up.
 */
#include "combat/AttackController.h"

#include "combat/CombatMath.h"
#include "combat/Damageable.h"
#include "combat/StatsController.h"
#include "map/PlayerLoopController.h"
#include "util/InvokeExtensions.h"

namespace lw {

void AttackController::Start() {
    size_t count = stats && stats->stats.attacks ? stats->stats.attacks->size() : 0;
    cooldowns.assign(count, 0);
}

void AttackController::OnCombatStart() {
    // The player leaves with _damageMulti still at its initial 1.
    if (CompareTag("Player")) return;
    PlayerLoopController* loop = PlayerLoopController::registered();
    _damageMulti = loop ? loop->PowerMulti() : 1.0f;
}

int AttackController::FindAttack(bool area) const {
    if (!stats || !stats->stats.attacks) return -1;
    const AttackList& attacks = *stats->stats.attacks;
    // Only the first power of each kind is considered; a second one behind it does not step in
    // while the first cools down.
    for (size_t i = 0; i < attacks.size(); ++i)
        if (attacks[i] && attacks[i]->area == area) return static_cast<int>(i);
    return -1;
}

bool AttackController::IsUsable(int index) {
    if (index < 0) return false;
    // A power added after the first run has no entry yet; it starts ready, as the others did.
    if (static_cast<size_t>(index) >= cooldowns.size()) cooldowns.resize(static_cast<size_t>(index) + 1, 0);
    // Cooldowns keep falling below 0 while a power goes unused, so the test is for less than 1,
    // not for 0.
    return cooldowns[static_cast<size_t>(index)] < 1;
}

void AttackController::SelectAttack(const std::vector<Damageable*>& targets) {
    if (targets.empty() || !stats) return;
    const Stats& s = stats->stats;
    AttackInfo info{0, Element::None, s.baseAttackDamage};
    const bool area = targets.size() > 1;

    int fired = FindAttack(area);
    if (!IsUsable(fired)) {
        fired = FindAttack(!area);
        if (!IsUsable(fired)) fired = -1;
    }
    bool areaPower = false;
    if (fired >= 0) {
        const AttackSettings& power = *(*s.attacks)[static_cast<size_t>(fired)];
        // The end of this turn already takes one off: a cooldown of 2 stands at 1 next turn and at
        // 0 the turn after, so the power can fire every second turn.
        cooldowns[static_cast<size_t>(fired)] = power.cooldown;
        info.id = area ? 2 : 1;
        info.damage = power.damage;
        info.element = power.element;
        if (const ElementMulti* em = s.GetElementMulti(power.element))
            info.damage = CombatMath::Trunc(em->multi * static_cast<float>(info.damage));
        areaPower = power.area;
    }
    // Damage is cut to a whole number after each factor: 15 times 1.5 gives 22, and times 1.2
    // gives 26, where a single cut would give 27.
    info.damage = CombatMath::Trunc(_damageMulti * static_cast<float>(info.damage));

    if (areaPower) {
        // A copy: a hit can end the fight, and the fight's listeners may change what the caller holds.
        std::vector<Damageable*> all = targets;
        for (Damageable* target : all) Attack(target, info);
    } else {
        Attack(targets.front(), info);
    }
    AttackCooldown(s.turnDuration());
}

void AttackController::Attack(Damageable* damageable, AttackInfo attack) {
    if (!damageable) return;
    damageable->TakeDamage(attack);
    onAttack.Invoke(attack);
}

void AttackController::AttackCooldown(float time) {
    InvokeExtensions::Invoke(this, time, [this] {
        for (int& c : cooldowns) --c;
        onAttackReady.Invoke();
    });
}

void AttackController::OnCombatEnd() {
    onAttackReady.RemoveAll();
}

}  // namespace lw
