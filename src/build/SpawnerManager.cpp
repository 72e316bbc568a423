/*
 * Counts finished spawn passes within a loop, gathers one enemy from each, and marks the best
 * ranked as drop sources. OnLoop refills the counter and empties the pool; onSpawn then overwrites
 * the remembered enemy, and onSpawnEnded moves it into the pool. The handlers are registered under
 * this object as key, so that OnDestroy can take them off again, also from the static onLoop.
 */
#include "build/SpawnerManager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "build/SlotSpawner.h"
#include "combat/DropController.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "map/AbstractCharacterController.h"
#include "map/EnemyController.h"
#include "map/PlayerController.h"
#include "map/PlayerLoopController.h"
#include "map/PlayerLoopSettings.h"
#include "powers/InventoryController.h"
#include "util/Random.h"

namespace lw {

namespace {

// The controller set on an EnemyController wins; otherwise the component on the character itself
// is used, and the result is null when there is neither.
DropController* DropOf(AbstractCharacterController* enemy) {
    if (!enemy) return nullptr;
    if (auto* e = dynamic_cast<EnemyController*>(enemy); e && e->dropController) return e->dropController;
    return enemy->GetComponent<DropController>();
}

// An enemy that cannot drop anything ranks below every one that can.
int PriorityOf(AbstractCharacterController* enemy) {
    DropController* drop = DropOf(enemy);
    return drop ? drop->dropPriority : INT_MIN;
}

InventoryController* HeroInventory() {
    PlayerLoopController* loop = PlayerLoopController::inst();
    PlayerController* hero = loop ? loop->player : nullptr;
    return hero ? hero->GetComponent<InventoryController>() : nullptr;
}

}  // namespace

void SpawnerManager::Start() {
    if (!settings) settings = PlayerLoopSettings::inst();
    if (spawners.empty()) FindSpawners();
    PlayerLoopController::onLoop.Add([this](int loop) { OnLoop(loop); }, this);
    // The list must be complete here: a spawner added later would be counted by OnLoop, but its
    // events would not be heard.
    for (const Ref<SlotSpawner>& ref : spawners) {
        SlotSpawner* spawner = ref.get();
        if (!spawner) continue;
        spawner->onSpawn.Add([this](AbstractCharacterController* enemy) { OnSpawnedEnemy(enemy); }, this);
        spawner->onSpawnEnded.Add([this] { OnSpawnerWorkEnd(); }, this);
    }
}

void SpawnerManager::OnDestroy() {
    PlayerLoopController::onLoop.RemoveByKey(this);
    for (const Ref<SlotSpawner>& ref : spawners) {
        if (SlotSpawner* spawner = ref.get()) {
            spawner->onSpawn.RemoveByKey(this);
            spawner->onSpawnEnded.RemoveByKey(this);
        }
    }
}

void SpawnerManager::FindSpawners() {
    spawners.clear();
    Scene* scene = gameObject().scene();
    if (!scene) return;
    scene->ForEachObject([this](GameObject* go) {
        if (go->activeInHierarchy())
            for (SlotSpawner* s : go->GetComponents<SlotSpawner>()) spawners.emplace_back(s);
        return true;
    });
}

void SpawnerManager::OnLoop(int loop) {
    if (settings && loop == settings->totalLoopCount) SlotSpawner::StopAll();
    _remainingSpawners = static_cast<int>(spawners.size());
    _enemyPool.clear();
}

void SpawnerManager::OnSpawnedEnemy(AbstractCharacterController* spawnedEnemy) {
    _lastSpawnedEnemy = spawnedEnemy;
}

void SpawnerManager::OnSpawnerWorkEnd() {
    // A pass that spawned nobody offers no candidate but still counts as finished. The reset keeps
    // the next pass from offering the same enemy again.
    if (_lastSpawnedEnemy) {
        _enemyPool.push_back(_lastSpawnedEnemy);
        _lastSpawnedEnemy.Reset();
    }
    _remainingSpawners -= 1;
    // Testing for exactly 1 makes the selection run once on the way down: with 5 spawners the
    // fourth finished pass takes the counter from 2 to 1, and the fifth takes it to 0.
    if (_remainingSpawners == 1) SelectDropEnemies(dropsPerLoop);
}

void SpawnerManager::SelectDropEnemies(int count) {
    // Candidates that were destroyed meanwhile (a level torn down) are no candidates any more.
    std::erase_if(_enemyPool, [](const Ref<AbstractCharacterController>& e) { return !e.IsAlive(); });
    // Fisher-Yates from the back: position i - 1 swaps with one from 0 to i - 1, itself included,
    // so that every order is equally likely.
    for (size_t i = _enemyPool.size(); i > 1; --i) {
        const auto j = static_cast<size_t>(Random::Range(0, static_cast<int>(i)));
        std::swap(_enemyPool[i - 1], _enemyPool[j]);
    }
    std::stable_sort(
        _enemyPool.begin(), _enemyPool.end(),
        [](const Ref<AbstractCharacterController>& a, const Ref<AbstractCharacterController>& b) {
            return PriorityOf(a.get()) > PriorityOf(b.get());
        });
    InventoryController* inventory = HeroInventory();
    // A negative count becomes 0 before the cast, since as size_t it would turn huge and mark the
    // whole pool. With count 3 and two candidates, two are marked.
    const size_t marked = std::min(_enemyPool.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < marked; ++i)
        if (DropController* drop = DropOf(_enemyPool[i].get())) drop->SetAsDropCreator(inventory);
}

}  // namespace lw
