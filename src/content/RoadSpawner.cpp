/*
 * Listens for the player's loops and puts pooled enemies on the road tiles whose entries are due,
 * passing over tiles that have no enemy slot or still hold enemies.
 */
#include "content/RoadSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "map/EnemyController.h"
#include "map/MapController.h"
#include "map/PlayerLoopController.h"
#include "map/SlotNPC.h"

namespace lw {

void RoadSpawner::Start() {
    PlayerLoopController::onLoop.Add([this](int loop) { SpawnFor(loop); }, this);
}

// The listener captures this, so it must not outlive the component; the key is the one given in
// Start.
void RoadSpawner::OnDestroy() {
    PlayerLoopController::onLoop.RemoveByKey(this);
}

int RoadSpawner::SpawnFor(int loop) {
    if (!mapC || mapC->road.empty()) return 0;
    int placed = 0;
    for (const RoadSpawnEntry& entry : spawns) {
        if (!entry.DueAt(loop)) continue;
        // An index past the end wraps round the road: on 30 tiles, 32 means tile 2.
        Tile* tile = mapC->road[static_cast<size_t>(entry.roadIndex) % mapC->road.size()].get();
        SlotNPC* slot = tile ? tile->GetSlot<SlotNPC>() : nullptr;
        if (!slot || slot->HasEnemies()) continue;
        const Transform& at = tile->transform();
        for (const std::string& key : entry.enemies) {
            // Read anew for each key, so enemies joining the slot take successive offsets; with
            // three offsets, place 3 uses the first again.
            const size_t place = slot->enemies.size();
            Vector3 offset = waitPositions.empty() ? Vector3{} : waitPositions[place % waitPositions.size()];
            GameObject* go =
                ObjectPool::Get().Spawn(key, nullptr, at.position() + at.rotation() * offset, at.rotation());
            auto* enemy = go ? go->GetComponent<EnemyController>() : nullptr;
            if (!enemy) {
                Log::Error("RoadSpawner: \"" + key + "\" is not an enemy of the pool");
                continue;
            }
            slot->AddEnemy(enemy);
            ++placed;
        }
    }
    return placed;
}

}  // namespace lw
