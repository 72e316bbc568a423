#pragma once
// Makes the powers the player can win, as stored records ready to be appended to the save document
// (the caller appends and saves), and holds the power sprite table that turns the stored sprite id of a
// power into its picture and back.
//
// Every draw goes through the game's seeded random source, in a fixed order, so a seeded run makes the
// same powers everywhere.

#include <string>
#include <vector>

#include "combat/Element.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Vector.h"
#include "powers/ItemId.h"
#include "save/StoredAttackSettings.h"
#include "save/StoredDefenceSettings.h"

namespace lw {

struct AttackGenerator : SingletonAsset<AttackGenerator> {
    std::vector<ItemId> itemIcons;  // the sprite table: a row for every kind number 0 to 8
    int rarenessCount = 4;          // a random rareness is 0 to rarenessCount - 1
    int baseDamage = 10;            // of a rareness-0 attack
    Vector2Int baseCooldown;        // x: area attacks, y: target attacks
    float baseDefencePercent = 1;   // of a rareness-0 defence

    // The id of the first row showing `icon`; -1 when no row does.
    int GetIdBySprite(const std::string& icon) const;
    // The picture of the first row with `id`; empty (no picture) when no row has it.
    std::string GetSpriteById(int id) const;

    // Random rareness, then as below.
    StoredAttackSettings GenerateAttack() const;
    // Random element (drawn first), then random kind.
    StoredAttackSettings GenerateAttack(int rareness) const;
    // Random kind: area or target, even odds.
    StoredAttackSettings GenerateAttack(int rareness, Element element) const;
    // A level-1 attack; damage baseDamage at rareness 0, baseDamage x 0.75 x (rareness + 1) above.
    StoredAttackSettings GenerateAttack(int rareness, Element element, bool area) const;

    // Random rareness, then random element.
    StoredDefenceSettings GenerateDefence() const;
    StoredDefenceSettings GenerateDefence(int rareness) const;
    // A level-1 defence of baseDefencePercent x (rareness + 1).
    StoredDefenceSettings GenerateDefence(int rareness, Element element) const;
    // The same power at level 1, whatever the level of `copyFrom`.
    StoredDefenceSettings GenerateDefence(const StoredDefenceSettings& copyFrom) const;

    static void Describe(AssetSchema<AttackGenerator>& s) {
        s.Field("itemIcons", &AttackGenerator::itemIcons).NotEmpty().Required();
        s.Field("rarenessCount", &AttackGenerator::rarenessCount).Min(1);
        s.Field("baseDamage", &AttackGenerator::baseDamage).Min(0);
        s.Field("baseCooldown", &AttackGenerator::baseCooldown).Min(0).Required();
        s.Field("baseDefencePercent", &AttackGenerator::baseDefencePercent).Min(0);
    }
};

}  // namespace lw
