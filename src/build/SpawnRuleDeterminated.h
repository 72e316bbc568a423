#pragma once
// The level's scripted placements: at every loop, the rules written for that loop, in list order. It
// does not look whether a slot is already taken. Without a rule list (nullopt) it gives no answer,
// which ends the loop's pass.

#include <optional>
#include <vector>

#include "build/BuildRule.h"
#include "build/ISpawnRule.h"
#include "engine/core/Component.h"

namespace lw {

class PlayerLoopController;

class SpawnRuleDeterminated : public Component, public ISpawnRule {
public:
    std::optional<std::vector<BuildRule>> buildRules;
    PlayerLoopController* plc = nullptr;  // found at start when not set

    std::optional<std::vector<SpawnRuleInfo>> GenerateSpawnInfo() override;
    void Setup() override {}

    void Start() override;
};

}  // namespace lw
