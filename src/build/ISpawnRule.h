#pragma once
// A rule of the automatic builder, asked at every new loop what to place. No answer (nullopt) ends the
// loop's pass: the rules after it are not asked in that loop, so the order of the rules decides which
// of them run. An empty list is an answer and lets the next rule speak. A rule that is always asked (the
// boss's) speaks whatever the rules before it answered: a level must never lose its boss because another
// rule found nothing to place.

#include <optional>
#include <vector>

#include "build/SpawnRuleInfo.h"

namespace lw {

class ISpawnRule {
public:
    virtual ~ISpawnRule() = default;
    virtual std::optional<std::vector<SpawnRuleInfo>> GenerateSpawnInfo() = 0;
    // Editor aid: gathers what the rule works on (its slots).
    virtual void Setup() = 0;
    // Asked even after an earlier rule ended the loop's pass.
    virtual bool AlwaysAsked() const { return false; }
};

}  // namespace lw
