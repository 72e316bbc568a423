/*
 * Builds items in two stages. The first draws a rareness for the current loop and derives the base
 * stats from it; the second, used when worn stats are given, shifts those fresh values by random
 * amounts. The type is drawn first when the caller leaves it open, then the rareness, then the
 * shifts, and a changed order would change what a seeded run produces.
 */
#include "powers/LootGenerator.h"

#include <algorithm>
#include <cmath>

#include "combat/Stats.h"
#include "map/PlayerLoopController.h"
#include "util/Enum.h"
#include "util/Random.h"

namespace lw {

namespace {

int CurrentLoop() {
    const PlayerLoopController* loop = PlayerLoopController::registered();
    return loop ? loop->loopCount : 0;
}

// Weapons grow by a whole base damage per step, armour by half a base value from rareness 1 on.
float ArmourMulti(int rareness) {
    // Gives 1 for rareness 0 and 1, then 1.5 for 2 and 2 for 3.
    return rareness == 0 ? 1.0f : 0.5f * static_cast<float>(rareness + 1);
}

int Truncate(float v) {
    // Designer values are small; the clamp only keeps a broken file from overflowing the cast.
    return static_cast<int>(std::clamp(std::trunc(v), -1e9f, 1e9f));
}

}  // namespace

std::shared_ptr<InventoryItemInfo> LootGenerator::GenerateItem(InventoryItemType itemType) const {
    const int r = chanceTable.GetRareness(CurrentLoop());
    auto item = std::make_shared<InventoryItemInfo>();
    item->itemType = itemType;
    item->rareness = r;
    for (const ItemSprite& row : itemIcons) {
        if (row.itemType != itemType) continue;
        // A rareness without a picture leaves the icon empty. Only the first row of the type
        // counts, because the loop ends there.
        if (r >= 0 && static_cast<size_t>(r) < row.icon.size()) item->icon = row.icon[static_cast<size_t>(r)];
        break;
    }
    Stats& stats = item->stats;
    // A bonus must not shorten the wearer's turns.
    stats.multiTurnDuration = 0;

    const float m = ArmourMulti(r);
    const bool weapon = itemType == InventoryItemType::Weapon;
    if (weapon)
        stats.baseAttackDamage = (r + 1) * baseDamage;
    else
        stats.maxHp = Truncate(m * static_cast<float>(baseHp));
    // Weapons get armor here too. At rareness 2 with the default values, a weapon has 30 damage
    // and 7 armor (1.5 x 5 = 7.5, truncated).
    if (r >= 1) stats.armor = static_cast<float>(Truncate(m * static_cast<float>(baseArmor)));
    if (weapon || r <= 1) return item;
    stats.dodge = static_cast<float>(Truncate(m * baseDodge));
    if (r >= 3) stats.regenHp = baseRegen;
    return item;
}

std::shared_ptr<InventoryItemInfo> LootGenerator::GenerateItem(const Stats& statsToBase,
                                                               InventoryItemType itemType) const {
    auto item = GenerateItem(itemType);
    Stats& stats = item->stats;
    const bool weapon = itemType == InventoryItemType::Weapon;
    if (weapon) {
        // The fresh value is the centre and the worn one only sets the width. A fresh 20 against a
        // worn 30 gives a spread of 7 (30 / 4 = 7.5, truncated), so the result lies from 13 to 27.
        stats.baseAttackDamage =
            std::max(1, stats.baseAttackDamage + Spread(static_cast<float>(statsToBase.baseAttackDamage)));
    } else {
        stats.maxHp = std::max(1, stats.maxHp + Spread(static_cast<float>(statsToBase.maxHp)));
    }
    if (item->rareness > 0) {
        stats.armor += static_cast<float>(Spread(statsToBase.armor));
        if (stats.armor < 1) stats.armor = 1;
    }
    // Leaving here also skips the remaining draws, so how many are used depends on type and
    // rareness.
    if (weapon || item->rareness <= 1) return item;
    const float d = statsToBase.dodge / baseItemMulti;
    stats.dodge += Random::Range(-d, d);
    if (stats.dodge < 0.05f) stats.dodge = 0.05f;
    if (item->rareness <= 2) return item;
    stats.regenHp = std::max(1, stats.regenHp + Spread(static_cast<float>(statsToBase.regenHp)));
    return item;
}

std::shared_ptr<InventoryItemInfo> LootGenerator::GenerateItem(const Stats* statsToBase) const {
    const InventoryItemType itemType = Enum<InventoryItemType>::GetRandom();
    return statsToBase ? GenerateItem(*statsToBase, itemType) : GenerateItem(itemType);
}

int LootGenerator::Spread(float value) const {
    // abs keeps the range in order when the worn value is negative.
    const int k = std::abs(Truncate(value / baseItemMulti));
    // The upper bound is exclusive, hence k + 1; a k of 0 can only give 0.
    return Random::Range(-k, k + 1);
}

}  // namespace lw
