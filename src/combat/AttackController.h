#pragma once
// A character's turns in a fight: each turn it fires one of its attack powers or makes a plain attack,
// picks whom to hit and how hard, keeps every power's cooldown in turns, and announces its next turn
// `turnDuration` seconds later. The fight asks for the first turn and answers every onAttackReady.
//
// Choice: with several targets an area power is preferred, with one target a target power; if the
// preferred power cools down, the other kind fires; with neither usable, a plain attack. A power's damage
// replaces the base damage. Enemies (everyone not tagged "Player") deal the loop's strength multiple.

#include <vector>

#include "combat/AttackInfo.h"
#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class Damageable;
class StatsController;

class AttackController : public Component {
public:
    StatsController* stats = nullptr;  // on the same object
    // Turns left before each power is usable again, index for index with the holder's attacks.
    std::vector<int> cooldowns;
    WiredEvent<AttackInfo> onAttack;  // after each hit on a target
    // The next turn is due. Only code listens (the fight), and the fight's end clears it.
    WiredEvent<> onAttackReady;

    // The attack list must be final by now: cooldowns are taken from it once.
    void Start() override;

    void OnCombatStart();
    // One turn against `targets`, the live ones of the other side in order. No target: no hit and no
    // next turn.
    void SelectAttack(const std::vector<Damageable*>& targets);
    void Attack(Damageable* damageable, AttackInfo attack);
    // After `time` seconds every cooldown goes down by one and the next turn is announced.
    void AttackCooldown(float time);
    void OnCombatEnd();

    float damageMulti() const { return _damageMulti; }

private:
    // Index of the first attack whose area flag is `area`, or -1.
    int FindAttack(bool area) const;
    bool IsUsable(int index);

    float _damageMulti = 1.0f;
};

}  // namespace lw
