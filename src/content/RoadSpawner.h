#pragma once
// Puts the designer's enemies on road tiles at the start of loops, standing in for the spawning
// buildings that are not in the game yet. Enemies come from the object pool (which gives them the
// loop's strength) and are added to the tile's enemy slot, where the player loop finds them.

#include <vector>

#include "content/LevelSceneSettings.h"
#include "engine/core/Component.h"

namespace lw {

class MapController;

class RoadSpawner : public Component {
public:
    MapController* mapC = nullptr;
    std::vector<RoadSpawnEntry> spawns;
    std::vector<Vector3> waitPositions;  // offsets from the tile, by place in its list

    // Spawns every entry due at `loop`; returns how many enemies were placed.
    int SpawnFor(int loop);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace lw
