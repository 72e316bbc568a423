/*
 * Builds stored attack and defence records and maps sprite ids to pictures and back. The shorter
 * overloads draw what the caller left out and hand on to a fuller one, which computes the numbers
 * without further draws. The icon stored is a kind number, which GetSpriteById later turns into a
 * picture.
 */
#include "powers/AttackGenerator.h"

#include "powers/PowerSettings.h"
#include "powers/StoredPowerConversion.h"
#include "util/Random.h"

namespace lw {

namespace {

Element RandomElement() {
    return static_cast<Element>(Random::Range(1, 4));  // Fire, Earth or Water, never None
}

}  // namespace

int AttackGenerator::GetIdBySprite(const std::string& icon) const {
    for (const ItemId& row : itemIcons)
        if (row.icon == icon) return row.id;
    return -1;
}

std::string AttackGenerator::GetSpriteById(int id) const {
    for (const ItemId& row : itemIcons)
        if (row.id == id) return row.icon;
    return {};
}

StoredAttackSettings AttackGenerator::GenerateAttack() const {
    // Rareness is drawn before the overload draws element and kind; with a rarenessCount of 4 the
    // range gives 0 to 3.
    return GenerateAttack(Random::Range(0, rarenessCount));
}

StoredAttackSettings AttackGenerator::GenerateAttack(int rareness) const {
    // Two separate statements fix the draw order; drawn inside the call's argument list, the order
    // would be left to the compiler.
    const Element element = RandomElement();
    const bool area = Random::value() > 0.5f;
    return GenerateAttack(rareness, element, area);
}

StoredAttackSettings AttackGenerator::GenerateAttack(int rareness, Element element) const {
    return GenerateAttack(rareness, element, Random::value() > 0.5f);
}

StoredAttackSettings AttackGenerator::GenerateAttack(int rareness, Element element, bool area) const {
    // Rareness 0 is set apart because the formula would give it 0.75. With baseDamage 10, rareness
    // 0 to 3 give 10, 15, 22 (22.5 truncated) and 30.
    const float m = rareness == 0 ? 1.0f : 0.75f * static_cast<float>(rareness + 1);
    StoredAttackSettings atk;
    SetQuietly(atk.area, area);
    SetQuietly(atk.element, static_cast<int>(element));
    SetQuietly(atk.rareness, rareness);
    SetQuietly(atk.damage, static_cast<int>(static_cast<float>(baseDamage) * m));
    SetQuietly(atk.icon, PowerKindNumber(area ? PowerTypeId::Area : PowerTypeId::Target, element));
    SetQuietly(atk.cooldown, area ? baseCooldown.x : baseCooldown.y);
    return atk;
}

StoredDefenceSettings AttackGenerator::GenerateDefence() const {
    const int rareness = Random::Range(0, rarenessCount);
    const Element element = RandomElement();
    return GenerateDefence(rareness, element);
}

StoredDefenceSettings AttackGenerator::GenerateDefence(int rareness) const {
    return GenerateDefence(rareness, RandomElement());
}

StoredDefenceSettings AttackGenerator::GenerateDefence(int rareness, Element element) const {
    StoredDefenceSettings def;
    SetQuietly(def.element, static_cast<int>(element));
    SetQuietly(def.rareness, rareness);
    SetQuietly(def.defencePercent, baseDefencePercent * static_cast<float>(rareness + 1));
    SetQuietly(def.icon, PowerKindNumber(PowerTypeId::Defence, element));
    return def;
}

// Level is not copied, so the new record keeps its default one.
StoredDefenceSettings AttackGenerator::GenerateDefence(const StoredDefenceSettings& copyFrom) const {
    StoredDefenceSettings def;
    SetQuietly(def.element, copyFrom.element.Value());
    SetQuietly(def.rareness, copyFrom.rareness.Value());
    SetQuietly(def.defencePercent, copyFrom.defencePercent.Value());
    SetQuietly(def.icon, copyFrom.icon.Value());
    return def;
}

}  // namespace lw
