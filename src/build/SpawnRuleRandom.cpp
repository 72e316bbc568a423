/*
 * Draws one building in steps that each narrow the next: a group by weight, one of its unlocked
 * buildings, then a free slot of that building's place type. Start copies the groups from the
 * table and ties them to the shared element chances, while Setup gathers the slots. A step that
 * comes up empty ends the draw without another try.
 */
#include "build/SpawnRuleRandom.h"

#include "build/BuildElementGenerator.h"
#include "build/BuildPrefab.h"
#include "build/BuildTable.h"
#include "engine/core/GameObject.h"
#include "map/PlayerLoopController.h"
#include "util/Random.h"

namespace lw {

void SpawnRuleRandom::Awake() {
    if (buildSlots.empty()) Setup();
}

void SpawnRuleRandom::Start() {
    if (!plc) plc = PlayerLoopController::inst();
    // The map may be laid out after this rule was made; look once more.
    if (buildSlots.empty()) Setup();
    if (table) builds = table->builds;
    std::vector<ElemetChance>& chances = BuildElementGenerator::elemets;
    // These pointers lead into the shared list itself, so that list must not reallocate while the
    // groups are in use. Groups beyond its end get null.
    for (size_t i = 0; i < builds.size(); ++i) builds[i].element = i < chances.size() ? &chances[i] : nullptr;
}

void SpawnRuleRandom::Setup() {
    buildSlots.clear();
    if (!allSlots) return;
    std::vector<SlotBuild*> found;
    allSlots->gameObject().GetComponentsInChildren(found);
    for (SlotBuild* slot : found) buildSlots.emplace_back(slot);
}

std::optional<std::vector<SpawnRuleInfo>> SpawnRuleRandom::GenerateSpawnInfo() {
    if (builds.empty()) return std::nullopt;
    const BuildElemet& group = builds[static_cast<size_t>(BuildTable::GetChance(builds))];
    const int loop = plc ? plc->loopCount : 0;
    std::vector<const BuildPrefab*> unlocked;
    // minLevel is inclusive: a building with minLevel 3 can first be drawn when loopCount is 3.
    for (const BuildLevel& level : group.builds)
        if (level.build && level.minLevel <= loop) unlocked.push_back(level.build.get());
    if (unlocked.empty()) return std::nullopt;
    const BuildPrefab* build =
        unlocked[static_cast<size_t>(Random::Range(0, static_cast<int>(unlocked.size())))];
    SlotBuild* slot = GetRandomSlot(build);
    if (!slot) return std::nullopt;
    return std::vector<SpawnRuleInfo>{{build, slot, 0}};
}

SlotBuild* SpawnRuleRandom::GetRandomSlot(const BuildPrefab* build) const {
    if (!build) return nullptr;
    std::vector<SlotBuild*> free;
    for (const Ref<SlotBuild>& ref : buildSlots)
        if (SlotBuild* slot = ref.get(); slot && !slot->IsOccupied() && slot->placeType == build->placeType)
            free.push_back(slot);
    if (free.empty()) return nullptr;
    // The upper bound is exclusive, so three free slots give an index from 0 to 2.
    return free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
}

}  // namespace lw
