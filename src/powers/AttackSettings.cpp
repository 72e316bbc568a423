/*
 * Fills an attack from its stored record, makes it stronger by rareness or by level, and decides
 * whether another power can fuse with it.
 */
#include "powers/AttackSettings.h"

#include <string>

#include "powers/AttackGenerator.h"
#include "save/StoredAttackSettings.h"

namespace lw {

void AttackSettings::LoadStored(const StoredAttackSettings& stored) {
    // Without a generator there is no sprite table, so no picture.
    const AttackGenerator* generator = AttackGenerator::inst();
    icon = generator ? generator->GetSpriteById(stored.icon.Value()) : std::string();
    element = static_cast<Element>(stored.element.Value());
    area = stored.area.Value();
    damage = stored.damage.Value();
    cooldown = stored.cooldown.Value();
    rareness = stored.rareness.Value();
    level = stored.level.Value();
}

void AttackSettings::PowerUp() {
    // Raised before the division, so rareness 0 divides by 1, not 0: damage 10 goes to 20, 30 and
    // 40.
    rareness += 1;
    damage += damage / rareness;
}

void AttackSettings::LevelUp() {
    int step = static_cast<int>(static_cast<float>(damage) / 10.0f);
    if (step == 0) step = 1;
    damage += step;
    level += 1;
}

CompareResult AttackSettings::Compare(const PowerSettings* other) const {
    // The cast gives null for a missing power as well as for a defence, so both end as Power.
    const auto* atk = dynamic_cast<const AttackSettings*>(other);
    if (!atk) return CompareResult::Power;
    if (atk->element != element) return CompareResult::Power;
    if (atk->area != area) return CompareResult::Power;
    return atk->rareness == rareness ? CompareResult::Good : CompareResult::Rareness;
}

}  // namespace lw
