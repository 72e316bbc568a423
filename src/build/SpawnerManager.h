#pragma once
// Watches the spawn passes of a loop and decides which of the new enemies will drop an item. Each
// finished pass offers the last enemy it spawned as a candidate; when only one expected pass is still
// out, the candidates with the highest drop priority (ties in random order) become drop sources. The
// enemies of the loop's last pass are therefore never candidates in that loop. From the level's last
// loop on, no spawner starts a pass.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace lw {

class AbstractCharacterController;
class SlotSpawner;
struct PlayerLoopSettings;

class SpawnerManager : public Component {
public:
    const PlayerLoopSettings* settings = nullptr;  // gives totalLoopCount; the loaded one when left empty
    int dropsPerLoop = 3;
    std::vector<Ref<SlotSpawner>> spawners;  // every spawner of the scene when left empty

    // Every active spawner of this object's scene, in hierarchy order.
    void FindSpawners();

    void OnLoop(int loop);
    void OnSpawnedEnemy(AbstractCharacterController* spawnedEnemy);
    void OnSpawnerWorkEnd();
    // Shuffles the candidates, orders them by drop priority (highest first, ties kept in shuffled order)
    // and makes the first `count` of them drop sources for the hero's inventory.
    void SelectDropEnemies(int count);
    // Tutorial step: the next finished pass selects drop sources.
    void RemainingSpawnersFTUE() { _remainingSpawners = 2; }

    const std::vector<Ref<AbstractCharacterController>>& enemyPool() const { return _enemyPool; }
    int remainingSpawners() const { return _remainingSpawners; }

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<Ref<AbstractCharacterController>> _enemyPool;
    Ref<AbstractCharacterController> _lastSpawnedEnemy;
    int _remainingSpawners = 0;
};

}  // namespace lw
