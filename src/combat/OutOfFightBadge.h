#pragma once
// A sign in the world (a WorldBadge) that steps aside while a fight runs: the fight view shows the
// fighters themselves, and nothing may stand over them. On a character it goes when the character falls.
// With `countOf` set, the sign counts the enemies
// waiting on that enemy place ("x4") and shows only from `countFrom` of them on, when their tokens pile
// up too much to be counted by eye.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class Killable;
class SlotNPC;
class WorldBadge;

class OutOfFightBadge : public Component {
public:
    WorldBadge* badge = nullptr;
    SlotNPC* countOf = nullptr;
    int countFrom = 3;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnSpawned() override;

    bool inFight() const { return _inFight; }
    // The live enemies of `countOf` (the dead wait for the pool a moment before they leave the list).
    int Count() const;

private:
    void Refresh();
    bool _inFight = false;
    Ref<Killable> owner_;  // the character it stands over, if any
};

}  // namespace lw
