/*
 * Does the arithmetic on a record of fight numbers: copying it whole, and adding or removing a
 * bonus field by field. Remove mirrors Add, so a bonus must be unchanged between the two calls for
 * its numbers to cancel out. Both raise onStatsChange last, when listeners can read the finished
 * record. A bonus affects neither the defence nor baseTurnDuration.
 */
#include "combat/Stats.h"

#include <algorithm>

namespace lw {

Stats::Stats(const Stats& other) : IStats<Stats>() {
    CopyValues(other);
}

Stats& Stats::operator=(const Stats& other) {
    if (this != &other) CopyValues(other);
    return *this;
}

// A new data field has to be listed here, or copies and Init will miss it. onStatsChange is left
// out on purpose, so assignment keeps the target's own listeners.
void Stats::CopyValues(const Stats& other) {
    maxHp = other.maxHp;
    baseAttackDamage = other.baseAttackDamage;
    attacks = other.attacks;
    defence = other.defence;
    armor = other.armor;
    dodge = other.dodge;
    regenHp = other.regenHp;
    elementMultis = other.elementMultis;
    baseTurnDuration = other.baseTurnDuration;
    multiTurnDuration = other.multiTurnDuration;
}

void Stats::Init(const Stats& source) {
    // Copying the whole record is exactly what Init means: numbers copied, the attack list and the
    // defence shared, the multipliers copied entry by entry.
    CopyValues(source);
    onStatsChange.Invoke();
}

void Stats::Add(const Stats& stats) {
    maxHp += stats.maxHp;
    baseAttackDamage += stats.baseAttackDamage;
    if (stats.attacks) {
        if (!attacks) attacks = std::make_shared<AttackList>();
        // Copy first: a bonus might share this very list.
        AttackList added = *stats.attacks;
        // Inserting a vector's own range into itself is invalid, since growth can move the
        // elements being read.
        attacks->insert(attacks->end(), added.begin(), added.end());
    }
    armor += stats.armor;
    dodge += stats.dodge;
    regenHp += stats.regenHp;
    // A bonus for an element this record has no multiplier for is dropped, not added as a new entry.
    for (const ElementMulti& bonus : stats.elementMultis)
        if (ElementMulti* own = GetElementMulti(bonus.element)) own->multi += bonus.multi;
    // The sign is reversed: a bonus of 0.2 takes a multiplier of 1 to 0.8, so a base of 1.5
    // seconds gives turns of 1.2 seconds.
    multiTurnDuration -= stats.multiTurnDuration;
    onStatsChange.Invoke();
}

void Stats::Remove(const Stats& stats) {
    maxHp -= stats.maxHp;
    baseAttackDamage -= stats.baseAttackDamage;
    if (stats.attacks && attacks) {
        // The copy keeps the loop valid if both records share one list, as erasing would upset the
        // iteration.
        AttackList removed = *stats.attacks;
        for (const auto& atk : removed) {
            // Attacks match by pointer, not by content, and one entry goes per match, so the same
            // attack added twice survives one removal.
            auto it = std::find(attacks->begin(), attacks->end(), atk);
            if (it != attacks->end()) attacks->erase(it);
        }
    }
    armor -= stats.armor;
    dodge -= stats.dodge;
    regenHp -= stats.regenHp;
    for (const ElementMulti& bonus : stats.elementMultis)
        if (ElementMulti* own = GetElementMulti(bonus.element)) own->multi -= bonus.multi;
    multiTurnDuration += stats.multiTurnDuration;
    onStatsChange.Invoke();
}

void Stats::AddAttack(std::shared_ptr<AttackSettings> atk) {
    if (!attacks) attacks = std::make_shared<AttackList>();
    attacks->push_back(std::move(atk));
}

void Stats::RemoveAllAttacks() {
    if (attacks) attacks->clear();
}

void Stats::SetDefence(std::shared_ptr<DefenceSettings> def) {
    defence = std::move(def);
}

// The pointer leads into the vector, so it must not be kept across a change to the list.
ElementMulti* Stats::GetElementMulti(Element element) {
    for (ElementMulti& m : elementMultis)
        if (m.element == element) return &m;
    return nullptr;
}

const ElementMulti* Stats::GetElementMulti(Element element) const {
    for (const ElementMulti& m : elementMultis)
        if (m.element == element) return &m;
    return nullptr;
}

void Stats::Describe(AssetSchema<Stats>& s) {
    s.Field("maxHp", &Stats::maxHp);
    s.Field("baseAttackDamage", &Stats::baseAttackDamage);
    s.Field("attacks", &Stats::attacks);
    s.Field("defence", &Stats::defence);
    s.Field("armor", &Stats::armor);
    // There is no lower limit, so a record may carry a negative dodge as a penalty.
    s.Field("dodge", &Stats::dodge).Max(1);
    s.Field("regenHp", &Stats::regenHp);
    s.Field("elementMultis", &Stats::elementMultis);
    s.Field("baseTurnDuration", &Stats::baseTurnDuration).Min(0);
    s.Field("multiTurnDuration", &Stats::multiTurnDuration);
}

}  // namespace lw
