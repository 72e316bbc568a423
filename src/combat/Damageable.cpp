/*
 * Ignores the attack's contents and raises onDamage alone, with default values.
 */
#include "combat/Damageable.h"

namespace lw {

void Damageable::TakeDamage(AttackInfo) {
    onDamage.Invoke(DamageInfo{});
}

}  // namespace lw
