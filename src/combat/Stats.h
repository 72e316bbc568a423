#pragma once
// A character's fight numbers. Settings assets hold one per character type, every character holds its
// live copy, and items and area effects carry one as a bonus that is added and later removed exactly.
//
// In a bonus record `multiTurnDuration` is the amount by which it shortens the holder's turn multiplier,
// not a multiplier itself, and `attacks` may be absent.

#include <memory>
#include <vector>

#include "combat/ElementMulti.h"
#include "combat/IStats.h"
#include "engine/asset/AssetSchema.h"
#include "engine/signal/Signal.h"
#include "powers/AttackSettings.h"
#include "powers/DefenceSettings.h"
#include "powers/PowerAssetValue.h"

namespace lw {

class Stats : public IStats<Stats> {
public:
    int maxHp = 0;
    int baseAttackDamage = 0;  // a turn without a power
    // Shared, not copied, by Init: a live record and its settings asset hold one list.
    std::shared_ptr<AttackList> attacks;
    std::shared_ptr<DefenceSettings> defence;
    float armor = 0;  // damage taken off per whole hundred of a hit
    float dodge = 0;  // chance, 0 to 1
    int regenHp = 0;  // per one-second tick
    std::vector<ElementMulti> elementMultis;
    float baseTurnDuration = 1;
    float multiTurnDuration = 1;
    WiredEvent<> onStatsChange;  // after Init, Add and Remove

    Stats() = default;
    // Copies are plain data: listeners of onStatsChange stay with the original.
    Stats(const Stats& other);
    Stats& operator=(const Stats& other);

    // Seconds between two of the holder's turns.
    float turnDuration() const { return baseTurnDuration * multiTurnDuration; }

    void Init(const Stats& source) override;
    void Add(const Stats& stats) override;
    void Remove(const Stats& stats) override;

    // These three change the powers without raising onStatsChange.
    void AddAttack(std::shared_ptr<AttackSettings> atk);
    void RemoveAllAttacks();
    void SetDefence(std::shared_ptr<DefenceSettings> def);

    // The first multiplier for `element`, or null.
    ElementMulti* GetElementMulti(Element element);
    const ElementMulti* GetElementMulti(Element element) const;

    static void Describe(AssetSchema<Stats>& s);

private:
    void CopyValues(const Stats& other);
};

}  // namespace lw
