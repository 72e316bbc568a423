/*
 * Fills a defence from its stored record, raises its percent by rareness or by level, and compares
 * it with another power for fusing.
 */
#include "powers/DefenceSettings.h"

#include <string>

#include "powers/AttackGenerator.h"
#include "save/StoredDefenceSettings.h"

namespace lw {

void DefenceSettings::LoadStored(const StoredDefenceSettings& stored) {
    // Without a generator there is no sprite table, so no picture.
    const AttackGenerator* generator = AttackGenerator::inst();
    icon = generator ? generator->GetSpriteById(stored.icon.Value()) : std::string();
    element = static_cast<Element>(stored.element.Value());
    defencePercent = stored.defencePercent.Value();
    rareness = stored.rareness.Value();
    level = stored.level.Value();
}

void DefenceSettings::PowerUp() {
    // Rareness goes up first, so from rareness 0 the first divisor is 1: 1.5 percent becomes 3,
    // then 4.5, then 6.
    rareness += 1;
    defencePercent += defencePercent / static_cast<float>(rareness);
}

void DefenceSettings::LevelUp() {
    // Only the step is truncated, the percent keeps its fraction: 47.5 gives step 4 and becomes
    // 51.5.
    int step = static_cast<int>(defencePercent / 10.0f);
    if (step == 0) step = 1;
    defencePercent += static_cast<float>(step);
    level += 1;
}

CompareResult DefenceSettings::Compare(const PowerSettings* other) const {
    const auto* def = dynamic_cast<const DefenceSettings*>(other);
    if (!def) return CompareResult::Power;
    if (def->element != element) return CompareResult::Power;
    return def->rareness == rareness ? CompareResult::Good : CompareResult::Rareness;
}

}  // namespace lw
