#pragma once
// Makes the equipment items of a level: fresh ones from the base values, with a rareness drawn from
// the chance table for the current loop, or random variations of the item the hero already wears on
// that slot. An armour piece is any item but a weapon.
//
// Every draw goes through the game's seeded random source, in a fixed order and only as far as the
// steps are reached, so a seeded run makes the same items everywhere.

#include <memory>
#include <vector>

#include "build/ChanceTable.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "powers/InventoryItemInfo.h"
#include "powers/InventoryItemType.h"
#include "powers/ItemSprite.h"

namespace lw {

class Stats;

struct LootGenerator : SingletonAsset<LootGenerator> {
    std::vector<ItemSprite> itemIcons;  // a row per item type, a picture per rareness
    int rarenessCount = 4;              // not read by the items: the chance table decides
    int baseDamage = 10;                // weapon damage per rareness step
    int baseHp = 10;                    // of a rareness-0 armour piece
    int baseArmor = 5;
    float baseDodge = 0.1f;
    int baseRegen = 5;        // of a rareness-3 armour piece
    float baseItemMulti = 4;  // the spread around a worn item is its value divided by this
    ChanceTable chanceTable;  // rareness chances by loop

    // A fresh item. Rareness r from the chance table for the hero loop's current loop count (0 without
    // one); a weapon gets (r + 1) x baseDamage, an armour piece m x baseHp with m = 1, 1, 1.5, 2 for r = 0
    // to 3; from r 1 armor, from r 2 on armour dodge, at r 3 armour regen.
    std::shared_ptr<InventoryItemInfo> GenerateItem(InventoryItemType itemType) const;
    // A fresh item whose values then vary around `statsToBase` (the worn item's): each by a whole
    // number up to the worn value / baseItemMulti either way, dodge by a fraction, and none below its
    // floor (1; dodge 0.05).
    std::shared_ptr<InventoryItemInfo> GenerateItem(const Stats& statsToBase,
                                                    InventoryItemType itemType) const;
    // A random item type, each equally likely; varied around `statsToBase` when given.
    std::shared_ptr<InventoryItemInfo> GenerateItem(const Stats* statsToBase) const;

    static void Describe(AssetSchema<LootGenerator>& s) {
        s.Field("itemIcons", &LootGenerator::itemIcons).NotEmpty().Required();
        s.Field("rarenessCount", &LootGenerator::rarenessCount).Min(1);
        s.Field("baseDamage", &LootGenerator::baseDamage).Min(0);
        s.Field("baseHp", &LootGenerator::baseHp).Min(0);
        s.Field("baseArmor", &LootGenerator::baseArmor).Min(0);
        s.Field("baseDodge", &LootGenerator::baseDodge).Range(0, 1);
        s.Field("baseRegen", &LootGenerator::baseRegen).Min(0);
        s.Field("baseItemMulti", &LootGenerator::baseItemMulti).Min(0.01);
        s.Field("chanceTable", &LootGenerator::chanceTable).Required();
    }

private:
    // A whole number from -k to k, k = value / baseItemMulti truncated.
    int Spread(float value) const;
};

}  // namespace lw
