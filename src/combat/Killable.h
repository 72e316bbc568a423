#pragma once
// Hit points, damage intake and death of a character. A hit is dodged, then shrunk by the defence power
// (only against an element it is stronger than) and by armor, both counted per whole hundred of damage;
// what is left comes off `hp`. Hit points regenerate once a second while not paused.
//
// Pooled characters get the current loop's strength multiplier with each hand-out: their maximum hit
// points are the stats' maximum times it (truncated) until the next hand-out, and they start full.

#include <string>

#include "combat/Damageable.h"
#include "engine/routine/Routine.h"
#include "game/IPauseable.h"

namespace lw {

struct InventoryItemInfo;

class Killable : public Damageable, public IPauseable {
public:
    int hp = 0;
    WiredEvent<int> onRegen;  // the new hp after a regeneration tick or an item's hit-point bonus
    WiredEvent<> onDeath;     // once, when a hit takes hp to 0 or below

    // The stats' maximum times the factor of the loop the character was handed out in (1 for the hero).
    int maxHp() const;
    bool IsDead() const { return hp <= 0; }

    void TakeDamage(AttackInfo atk) override;
    void Die();
    // Wearing an item with extra maximum hit points fills current hit points by as much.
    void OnItemEquip(const InventoryItemInfo& equpedItem);
    // Debug: while on, every hit is ignored.
    void GodMode();

    bool IsPaused() const override { return _isPaused; }
    void SetPaused(bool paused) override { _isPaused = paused; }
    void Pause() override { _isPaused = true; }
    void Resume() override { _isPaused = false; }

    void Start() override;
    void OnSpawned() override;
    void OnDespawned() override;

private:
    std::string RegenTag() const;
    void StartRegeneration();
    void StopRegeneration();
    Routine RegenerateHp();

    bool _isPaused = false;
    bool _endlessHp = false;
    float _hpMulti = 1;  // the loop's factor at the last hand-out
};

}  // namespace lw
