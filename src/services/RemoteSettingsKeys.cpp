/*
 * Holds a fixed table of remote setting names with the number kind and smallest value for each,
 * built at compile time and private to this file. One function hands out the whole table as a
 * view, the other looks up a single entry by name. Both give access to the same constant storage,
 * so spans and pointers obtained here stay valid for the whole run and can be used from any
 * thread.
 */
#include "services/RemoteSettingsKeys.h"

#include <array>

namespace lw {

namespace {

using K = RemoteSettingKind;

// The array's size is deduced from the list, so a new setting needs one new line and no count to
// update. Names must stay unique, because the lookup stops at the first match. A minimum of 1
// marks settings where zero is refused too, such as the MaxHp entries; with 0 only negative values
// fall below it.
constexpr std::array kKeys = {
    RemoteSettingKey{"Energy_MaxEnergy", K::Int, 1},
    RemoteSettingKey{"Energy_EnergyPerPlay", K::Int, 0},
    RemoteSettingKey{"Energy_MinutesPerEnergy", K::Int, 0},
    RemoteSettingKey{"PowerUpgrade_MaxLvl", K::Int, 1},
    RemoteSettingKey{"PowerUpgrade_CostPerLevel", K::Int, 0},
    RemoteSettingKey{"PowerUpgrade_CostPerRareness", K::Int, 0},
    RemoteSettingKey{"PlayerLoop_TotalLoopCount", K::Int, 1},
    RemoteSettingKey{"PlayerLoop_LoopMoveDelay", K::Float, 0},
    RemoteSettingKey{"PlayerLoop_DelayPlayerUI", K::Float, 0},
    RemoteSettingKey{"ChestReward_CoinMin", K::Int, 0},
    RemoteSettingKey{"ChestReward_CoinMax", K::Int, 0},
    RemoteSettingKey{"ChestReward_CrystalMin", K::Int, 0},
    RemoteSettingKey{"ChestReward_CrystalMax", K::Int, 0},
    RemoteSettingKey{"ChestReward_EnergyMin", K::Int, 0},
    RemoteSettingKey{"ChestReward_EnergyMax", K::Int, 0},
    RemoteSettingKey{"LootGenerator_BaseDamage", K::Int, 0},
    RemoteSettingKey{"LootGenerator_BaseHp", K::Int, 0},
    RemoteSettingKey{"LootGenerator_BaseArmor", K::Int, 0},
    RemoteSettingKey{"LootGenerator_BaseDodge", K::Int, 0},
    RemoteSettingKey{"LootGenerator_BaseRegen", K::Int, 0},
    RemoteSettingKey{"StatsPlayer_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsPlayer_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsPlayer_RegenHp", K::Int, 0},
    RemoteSettingKey{"StatsWitch_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsWitch_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsWitch_RegenHp", K::Int, 0},
    RemoteSettingKey{"StatsGolem_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsGolem_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsGolem_RegenHp", K::Int, 0},
    RemoteSettingKey{"StatsGoblin_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsGoblin_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsGoblin_RegenHp", K::Int, 0},
    RemoteSettingKey{"StatsBandit_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsBandit_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsBandit_RegenHp", K::Int, 0},
    RemoteSettingKey{"StatsSkeleton_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsSkeleton_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsSkeleton_RegenHp", K::Int, 0},
    RemoteSettingKey{"StatsSlime_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsSlime_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsSlime_RegenHp", K::Int, 0},
    RemoteSettingKey{"StatsBoss_MaxHp", K::Int, 1},
    RemoteSettingKey{"StatsBoss_BaseAttackDamage", K::Int, 0},
    RemoteSettingKey{"StatsBoss_RegenHp", K::Int, 0},
    RemoteSettingKey{"EffectSettingsHeal_RegenHp", K::Int, 0},
};

}  // namespace

// The span points into the static table, so nothing is copied and the order is that of the list
// above.
std::span<const RemoteSettingKey> RemoteSettingKeys() {
    return kKeys;
}

// Compares exact, case-sensitive names from the top: "Energy_MaxEnergy" is found at once, while
// "energy_maxenergy" runs through the whole table and gives null.
const RemoteSettingKey* FindRemoteSettingKey(std::string_view name) {
    for (const RemoteSettingKey& key : kKeys)
        if (key.name == name) return &key;
    return nullptr;
}

}  // namespace lw
