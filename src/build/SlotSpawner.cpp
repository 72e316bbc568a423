#include "build/SlotSpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "map/AbstractCharacterController.h"
#include "map/PlayerLoopController.h"
#include "util/InvokeExtensions.h"
#include "util/Random.h"

namespace lw {

namespace {

// A spawner without its settings asset behaves as a freshly made one.
const SpawnerSettings& SettingsOr(const AssetRef<SpawnerSettings>& settings) {
    static const SpawnerSettings fallback;
    return settings ? *settings : fallback;
}

// How many enemies an entry wants right now: a fresh draw from its inclusive range.
int DrawCount(const SpawnSettings& entry) {
    return Random::Range(entry.count.x, entry.count.y + 1);
}

int CurrentLoop() {
    PlayerLoopController* loop = PlayerLoopController::inst();
    return loop ? loop->loopCount : 0;
}

// The pool hands instances out in the main scene; an enemy belongs to the level it walks in, so that
// unloading the level takes it along. Parenting moves an object into its parent's scene, and letting go
// again keeps it there, at the same place.
void MoveIntoSceneOf(GameObject& object, Transform& anchor) {
    if (object.scene() == anchor.gameObject().scene()) return;
    object.transform().SetParent(&anchor);
    object.transform().SetParent(nullptr);
}

}  // namespace

void SlotSpawner::Start() {
    // A spawner running for the first time means a new level: the previous level's stop is over.
    _stoped = false;
    PlayerLoopController::onLoop.Add([this](int) { Spawn(); }, this);
}

void SlotSpawner::OnDestroy() {
    PlayerLoopController::onLoop.RemoveByKey(this);
}

std::string SlotSpawner::RoutineTag() const {
    return "_SpawnHelp" + std::to_string(gameObject().GetInstanceID());
}

void SlotSpawner::Spawn() {
    if (_stoped) return;
    Engine::Get().routines().Start(SpawnHelp(), this, RoutineTag());
}

Routine SlotSpawner::SpawnHelp() {
    const SpawnerSettings& limits = SettingsOr(settings);
    const float delay = Random::Range(limits.spawnDelay.x, limits.spawnDelay.y);
    co_await WaitSeconds{InvokeExtensions::GameSeconds(delay)};

    const int loop = CurrentLoop();
    int total = 0;
    // A copy: whoever listens to onSpawn may hand data over or take it back while the pass runs.
    const std::vector<const SpawnSettings*> entries = spawns;
    for (const SpawnSettings* entry : entries) {
        if (!entry || entry->maxLevel < loop) continue;
        const float draw = Random::value();
        // The draw may come out as exactly 1, and a chance of 1 still means every time.
        if (entry->spawnChance < 1 && !(draw < entry->spawnChance)) continue;
        int spawned = 0;
        for (;;) {
            const int wanted = DrawCount(*entry);
            if (spawned >= wanted || total + spawned >= limits.maxEntities) break;
            SpawnEnemy(*entry);
            ++spawned;
        }
        total += spawned;
    }
    onSpawnEnded.Invoke();
}

void SlotSpawner::SpawnForce() {
    if (_stoped) return;
    const std::vector<const SpawnSettings*> entries = spawns;
    for (const SpawnSettings* entry : entries) {
        if (!entry) continue;
        for (int spawned = 0; spawned < DrawCount(*entry); ++spawned) SpawnEnemy(*entry);
    }
}

bool SlotSpawner::SpawnEnemy(const SpawnSettings& entry) {
    GameObject* go =
        ObjectPool::Get().Spawn(entry.enemyPrefab, nullptr, transform().position(), transform().rotation());
    if (!go) return false;
    MoveIntoSceneOf(*go, transform());
    auto* enemy = go->GetComponent<AbstractCharacterController>();
    if (!enemy) {
        Log::Error("SlotSpawner: \"" + entry.enemyPrefab + "\" is not a character");
        return false;
    }
    onSpawn.Invoke(enemy);
    return true;
}

void SlotSpawner::AddSpawnerData(const std::vector<const SpawnSettings*>& data) {
    spawns.insert(spawns.end(), data.begin(), data.end());
}

void SlotSpawner::AddSpawnerData(const SpawnSettings* data) {
    spawns.push_back(data);
}

void SlotSpawner::RemoveSpawnerData(const std::vector<const SpawnSettings*>& data) {
    for (const SpawnSettings* entry : data) RemoveSpawnerData(entry);
}

void SlotSpawner::RemoveSpawnerData(const SpawnSettings* data) {
    auto it = std::find(spawns.begin(), spawns.end(), data);
    if (it != spawns.end()) spawns.erase(it);
}

}  // namespace lw
