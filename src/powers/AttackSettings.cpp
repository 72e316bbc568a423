#include "powers/AttackSettings.h"

#include "save/StoredAttackSettings.h"

namespace lw {

void AttackSettings::LoadStored(const StoredAttackSettings& stored) {
    // The stored icon is an id in the generator's sprite table; until that table exists the record
    // keeps no picture.
    element = static_cast<Element>(stored.element.Value());
    area = stored.area.Value();
    damage = stored.damage.Value();
    cooldown = stored.cooldown.Value();
    rareness = stored.rareness.Value();
    level = stored.level.Value();
}

}  // namespace lw
