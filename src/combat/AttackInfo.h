#pragma once
// One hit as the attacker sends it to its target.

#include "combat/Element.h"

namespace lw {

struct AttackInfo {
    // 0: a plain attack; 1: a power with one live target; 2: a power with several live targets.
    int id = 0;
    Element element = Element::None;  // of the power used; None for a plain attack
    int damage = 0;
};

}  // namespace lw
