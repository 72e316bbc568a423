#pragma once
// What a target reports after it lost hit points.

namespace lw {

struct DamageInfo {
    int damage = 0;  // hit points actually taken
    // +1: the attack's element beats the target's defence; -1: the defence beats it, or the target has no
    // defence at all; 0: a plain attack, or one of the defence's own element.
    int attackerAdventage = 0;
};

}  // namespace lw
