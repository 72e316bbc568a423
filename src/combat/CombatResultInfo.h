#pragma once
// What a decided fight reports to the player loop, the camera and the narrator.

namespace lw {

struct CombatResultInfo {
    bool playerWin = false;       // every enemy died (false: the hero side was wiped out)
    bool boss = false;            // at least one enemy of the fight carried the boss tag
    bool nextTileCombat = false;  // the next road tile holds enemies too, as the player loop said beforehand
};

}  // namespace lw
