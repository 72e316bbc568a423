#pragma once
// Shows every location card open or locked, as the save document says, and follows the changes: a location
// opened while the menu is up turns its card at once. A save without locations gets the two of a new game,
// the first open and the second closed; the second opens when a run reaches the last loop (MaxLoopUI).

#include <vector>

#include "engine/core/Component.h"

namespace lw {

class LocationData;
class LocationUI;
class StoredLocation;

class LocationUnlockController : public Component {
public:
    std::vector<LocationUI*> locs;  // index = location index

    void Unlock(int index, bool unlocked);
    void Unlock(const StoredLocation& loc, bool unlocked);
    void OnUnlock(const StoredLocation& loc) { Unlock(loc, true); }

    // Adds the two locations of a new game when the list is empty.
    static void EnsureLocations(LocationData& locations);
    // Whether location `index` can be played (an index past the list cannot).
    static bool IsOpen(const LocationData& locations, int index);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
