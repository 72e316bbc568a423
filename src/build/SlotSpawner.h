#pragma once
// A road tile's spawner. At every new loop it runs one timed spawn pass over its entries: the
// designer's own and those that nearby buildings hand it for one pass. Spawned enemies come from the
// object pool and are announced through onSpawn (the tile wires that to its standing places and its
// enemy slot).

#include <string>
#include <vector>

#include "build/SpawnSettings.h"
#include "build/SpawnerSettings.h"
#include "engine/asset/AssetRef.h"
#include "engine/routine/Routine.h"
#include "engine/signal/Signal.h"
#include "map/Slot.h"

namespace lw {

class AbstractCharacterController;

class SlotSpawner : public Slot {
public:
    AssetRef<SpawnerSettings> settings;
    std::vector<const SpawnSettings*> spawns;
    WiredEvent<AbstractCharacterController*> onSpawn;
    WiredEvent<> onSpawnEnded;

    // While set, no spawner starts a pass; cleared when a spawner first runs (a new level).
    static inline bool _stoped = false;
    static void StopAll() { _stoped = true; }

    // Starts a timed pass (tag "_SpawnHelp<instance id>"); passes may overlap.
    void Spawn();
    // Spawns at once: no delay, chance, loop limit or maxEntities; raises no onSpawnEnded.
    void SpawnForce();
    void AddSpawnerData(const std::vector<const SpawnSettings*>& data);
    void AddSpawnerData(const SpawnSettings* data);
    void RemoveSpawnerData(const std::vector<const SpawnSettings*>& data);
    void RemoveSpawnerData(const SpawnSettings* data);

    // The tag of this spawner's timed passes.
    std::string RoutineTag() const;

    void Start() override;
    void OnDestroy() override;

private:
    Routine SpawnHelp();
    // One enemy of `entry` from the pool, standing where the spawner stands; false when the pool had none.
    bool SpawnEnemy(const SpawnSettings& entry);
};

}  // namespace lw
