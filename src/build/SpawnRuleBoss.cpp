/*
 * Answers with the boss building on a single loop count and with no answer otherwise; Start
 * prefers the slot on the first road tile and keeps the preset one if there is none.
 */
#include "build/SpawnRuleBoss.h"

#include "map/MapController.h"
#include "map/PlayerLoopController.h"
#include "map/PlayerLoopSettings.h"
#include "map/Tile.h"

namespace lw {

void SpawnRuleBoss::Start() {
    if (!plc) plc = PlayerLoopController::inst();
    MapController* map = MapController::inst();
    if (map && !map->road.empty())
        if (Tile* first = map->road.front().get())
            if (SlotBuild* s = first->GetSlot<SlotBuild>()) slot = s;
}

std::optional<std::vector<SpawnRuleInfo>> SpawnRuleBoss::GenerateSpawnInfo() {
    if (!bossBuild || !settings) return std::nullopt;
    const int loop = plc ? plc->loopCount : 0;
    // A total of 10 matches only at loopCount 8.
    if (settings->totalLoopCount != loop + 2) return std::nullopt;
    return std::vector<SpawnRuleInfo>{{bossBuild, slot, 0}};
}

}  // namespace lw
