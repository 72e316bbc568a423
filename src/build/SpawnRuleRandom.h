#pragma once
// Places one building a loop from the level's build table: an element group drawn by the menu's
// element chances, a building of it that the current loop has unlocked, and a free slot of its kind.
// Finds nothing (no unlocked building, no free slot): no answer, which ends the loop's pass.

#include <optional>
#include <vector>

#include "build/BuildElemet.h"
#include "build/ISpawnRule.h"
#include "build/SlotBuild.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class PlayerLoopController;
class Transform;
struct BuildTable;

class SpawnRuleRandom : public Component, public ISpawnRule {
public:
    const BuildTable* table = nullptr;
    // The table's groups, taken at start; group i weighs by the menu's element chance i.
    std::vector<BuildElemet> builds;
    // The slots this rule may use are the build slots below this transform.
    Transform* allSlots = nullptr;
    std::vector<Ref<SlotBuild>> buildSlots;
    PlayerLoopController* plc = nullptr;  // found at start when not set

    std::optional<std::vector<SpawnRuleInfo>> GenerateSpawnInfo() override;
    // buildSlots = every build slot under allSlots, in hierarchy order.
    void Setup() override;
    // A uniformly random free slot of the building's place type, or null.
    SlotBuild* GetRandomSlot(const BuildPrefab* build) const;

    void Awake() override;
    void Start() override;
};

}  // namespace lw
