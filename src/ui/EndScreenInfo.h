#pragma once
// What a level hands to its end screen: a fresh record per level, filled by the level controller as the
// level ends (the loop reached and the location's top score, recorded just before).

namespace lw {

struct EndScreenInfo {
    int loopReached = 0;  // the loop the level ended in (the first loop is 1)
    int totalLoops = 0;
    int topScore = 0;        // the location's best after this level
    bool newRecord = false;  // this level raised it
    bool recorded = false;   // a score was kept at all (not during the core tutorial)
};

}  // namespace lw
