/*
 * Owns a character's live stats, filled from the starting record in Awake. LoadStored then
 * replaces only the powers, so it must follow Awake, whose Init would overwrite them.
 */
#include "combat/StatsController.h"

#include "combat/StatsSettings.h"
#include "powers/StoredPowerConversion.h"
#include "save/SLS.h"

namespace lw {

void StatsController::Awake() {
    if (startingStats) stats.Init(startingStats->stats);
}

void StatsController::AddStats(const Stats& bonus) {
    stats.Add(bonus);
}

void StatsController::RemoveStats(const Stats& bonus) {
    stats.Remove(bonus);
}

void StatsController::LoadStored() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    const EquipedData& equiped = data->Equiped;
    // These setters raise no onStatsChange, so a view already drawn needs its own redraw.
    stats.RemoveAllAttacks();
    if (equiped.targetAttack) stats.AddAttack(ConvertToScriptable(*equiped.targetAttack));
    if (equiped.areaAttack) stats.AddAttack(ConvertToScriptable(*equiped.areaAttack));
    stats.SetDefence(equiped.defence ? ConvertToScriptable(*equiped.defence) : nullptr);
}

}  // namespace lw
