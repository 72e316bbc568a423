#pragma once
// The hero's panel during a level: the hit-point bar with "cur/max", the four fight numbers (damage,
// armor, regeneration per second, dodge in percent), the worn items and the powers with their
// cooldowns. The player loop sets it up with the hero once the level has started; from then on the
// hero's own events keep it current.
//
// Power cards: 0 the defence, 1 the target attack, 2 the area attack. After every hit the hero deals,
// the card of the power used (the attack's id) empties and every other attack card refills a step;
// a plain attack (id 0) only refills.
//
// The worn items come from the hero's inventory (on the hero's object), which raises an event on every
// equip; each fills the card of its item type.

#include <vector>

#include "combat/AttackInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class AttackController;
class HudItemCard;
class PowerCooldownUI;
class PowerUI;
class InventoryController;
class Killable;
class PlayerController;
class Slider;
class StatsController;
class Text;
struct InventoryItemInfo;
class Stats;

class PlayerStatsUI : public Component {
public:
    Slider* hpBar = nullptr;
    Text* statsText = nullptr;
    Text* hpText = nullptr;
    std::vector<HudItemCard*> itemIcons;  // one per item type
    // 0 defence, 1 target attack, 2 area attack; the attack cards are PowerCooldownUI.
    std::vector<PowerUI*> powers;
    Ref<Killable> player;
    Ref<AttackController> atkC;
    Ref<StatsController> stats;  // the hero's live stats are stats->stats
    Ref<InventoryController> inventory;

    void Setup(PlayerController* pc);
    void DrawAllStats();
    void DrawHp();
    void DrawStats();
    void DrawItem(const InventoryItemInfo& item);
    void DrawPowers();
    void ResetCooldowns();
    void ClearItems();
    void PassTurn(AttackInfo atk);

    void OnDestroy() override;

private:
    void Unsubscribe();
    const Stats* liveStats() const;
    // The card at `index` when it counts an attack's turns, else null.
    PowerCooldownUI* CooldownCard(int index) const;
};

}  // namespace lw
