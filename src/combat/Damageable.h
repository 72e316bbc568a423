#pragma once
// Something that can be hit. The base reports every hit as a hit of zero and cannot die (a training
// dummy); Killable is the real thing.

#include "combat/AttackInfo.h"
#include "combat/DamageInfo.h"
#include "engine/core/Component.h"
#include "engine/signal/Signal.h"

namespace lw {

class StatsController;

class Damageable : public Component {
public:
    StatsController* stats = nullptr;  // on the same object
    WiredEvent<DamageInfo> onDamage;   // hit points were taken
    WiredEvent<> onBlock;              // armor and defence swallowed the whole hit
    WiredEvent<> onDodge;

    virtual void TakeDamage(AttackInfo info);
};

}  // namespace lw
