#pragma once
// The level's own building: at every new loop it asks its spawn rules, in order, what to place, puts up
// the immediate placements at once and queues the others until the hero reaches their tile of the loop.
// The queue lives for one loop. Building slots with a preset template use SpawnBuild too.

#include <vector>

#include "build/SpawnRuleInfo.h"
#include "engine/core/MonoSingleton.h"
#include "engine/signal/Signal.h"

namespace lw {

class Build;
class ISpawnRule;
class PlayerLoopController;
class SlotBuild;
class Tile;
struct BuildPrefab;
struct ShakePreset;

class AutoBuildManager : public MonoSingleton<AutoBuildManager> {
public:
    const ShakePreset* shake = nullptr;  // played on every placement
    // The rules in the order of the rule components on this object (collected at start when empty).
    std::vector<ISpawnRule*> spawnRules;
    // This loop's placements waiting for their tile.
    std::vector<SpawnRuleInfo> spawns;
    PlayerLoopController* plc = nullptr;  // the tile counter; found at start when not set

    Signal<Build*> onBuildSet;  // after every automatic placement

    void OnLoop(int loop);
    void OnNewTile(Tile* tile);
    // Places every queued entry whose spawnDelay is `tile`, in queue order; the queue stays as it is.
    void SpawnQueuedBuilds(int tile);
    // Takes an instance of `build` from the object pool and sets it on `slot`. Returns the instance.
    Build* SpawnBuild(const BuildPrefab* build, SlotBuild* slot);
    // Asks every rule to gather its slots again (an editor aid).
    void FindBuildSlots();
    // One pass over the rules; a rule without an answer ends it.
    void SpawnByRules();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
