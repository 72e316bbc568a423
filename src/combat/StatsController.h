#pragma once
// Owns a character's live stats record. It starts as a copy of the character type's asset; items and
// area effects add and remove bonuses on it, and for the hero the equipped powers come from the save.

#include "combat/IStatsController.h"
#include "combat/Stats.h"
#include "engine/core/Component.h"

namespace lw {

struct StatsSettings;

class StatsController : public Component, public IStatsController<Stats> {
public:
    StatsSettings* startingStats = nullptr;
    Stats stats;

    void Awake() override;

    void AddStats(const Stats& bonus) override;
    void RemoveStats(const Stats& bonus) override;

    // Rebuilds the hero's powers from the equipped ones of the save document: the target attack first,
    // then the area attack (their indices are what cooldowns and power indicators go by), and the
    // defence or none. Nothing happens without a save document.
    void LoadStored();
};

}  // namespace lw
