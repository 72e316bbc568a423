#pragma once
// The boss building: placed at the start of the loop two before the level's last, on the build slot of
// the road's first tile. In every other loop the rule gives no answer, which ends the loop's pass. It is
// always asked, so the boss building comes in its loop whatever the rules before it found (ISpawnRule).

#include <optional>
#include <vector>

#include "build/ISpawnRule.h"
#include "build/SlotBuild.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class PlayerLoopController;
struct BuildPrefab;
struct PlayerLoopSettings;

class SpawnRuleBoss : public Component, public ISpawnRule {
public:
    const PlayerLoopSettings* settings = nullptr;
    const BuildPrefab* bossBuild = nullptr;
    Ref<SlotBuild> slot;                  // the start tile's build slot, taken at start
    PlayerLoopController* plc = nullptr;  // found at start when not set

    std::optional<std::vector<SpawnRuleInfo>> GenerateSpawnInfo() override;
    void Setup() override {}
    // The boss building comes in its loop whatever the other rules found to place.
    bool AlwaysAsked() const override { return true; }

    void Start() override;
};

}  // namespace lw
