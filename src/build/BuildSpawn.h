#pragma once
// The spawning part of a building. Once placed, it takes the spawners within its radius and hands its
// spawn entries to one of them at random, for exactly one pass of that spawner: the entries come back
// when the pass ends. It does so at once (with a pass started right away) and, unless oneShot, again at
// every new loop.

#include <vector>

#include "build/SpawnSettings.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/signal/Signal.h"

namespace lw {

class SlotSpawner;
class Tile;
struct AffectionRadius;

class BuildSpawn : public Component {
public:
    const AffectionRadius* radius = nullptr;
    std::vector<const SpawnSettings*> spawns;
    bool oneShot = false;
    std::vector<Ref<SlotSpawner>> controlledSpawners;  // emptied when enabled
    Ref<SlotSpawner> lastSpawner;

    // Nothing without spawns or radius. Otherwise takes the spawners within radius of `tile`, hands its
    // entries to one now and starts its pass, and (unless oneShot) hands them out again every loop.
    void SetSpawners(Tile* tile);
    // lastSpawner = a random controlled spawner, which gets this building's entries for its next pass.
    void AddSpawn();
    // Starts a pass of lastSpawner now.
    void ForceSpawn();
    // Takes this building's entries back from lastSpawner and forgets it.
    void RemoveSpawns();
    // Lets go of every spawner and stops handing entries out at new loops.
    void RemoveSpawners();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TakeBack(SlotSpawner* spawner);
    ListenerToken _loopToken;
};

}  // namespace lw
