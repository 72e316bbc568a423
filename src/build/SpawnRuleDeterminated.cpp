/*
 * Picks the scripted rules whose loop equals the current loop count, passing each rule's tile on
 * as the spawn delay; a loop without rules gives an empty list, not nullopt.
 */
#include "build/SpawnRuleDeterminated.h"

#include "map/PlayerLoopController.h"

namespace lw {

void SpawnRuleDeterminated::Start() {
    if (!plc) plc = PlayerLoopController::inst();
}

std::optional<std::vector<SpawnRuleInfo>> SpawnRuleDeterminated::GenerateSpawnInfo() {
    if (!buildRules) return std::nullopt;
    const int loop = plc ? plc->loopCount : 0;
    std::vector<SpawnRuleInfo> infos;
    for (const BuildRule& rule : *buildRules)
        if (rule.loop == loop) infos.push_back({rule.build, rule.slot, rule.tile});
    return infos;
}

}  // namespace lw
