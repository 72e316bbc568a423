#include "build/BuildSpawn.h"

#include "build/SlotSpawner.h"
#include "engine/core/Log.h"
#include "map/MapController.h"
#include "map/PlayerLoopController.h"
#include "util/Random.h"

namespace lw {

void BuildSpawn::OnEnable() {
    controlledSpawners.clear();
}

void BuildSpawn::OnDisable() {
    // A building taken back by the pool must not hand entries out from its parking place.
    RemoveSpawners();
}

void BuildSpawn::OnDestroy() {
    RemoveSpawners();
}

void BuildSpawn::SetSpawners(Tile* tile) {
    if (spawns.empty() || !radius || !tile) return;
    if (MapController* map = MapController::inst())
        for (SlotSpawner* spawner : map->GetTilesByRadius<SlotSpawner>(tile, radius))
            controlledSpawners.emplace_back(spawner);
    AddSpawn();
    ForceSpawn();
    if (!oneShot && !_loopToken)
        _loopToken = PlayerLoopController::onLoop.Add([this](int) { AddSpawn(); }, this);
}

void BuildSpawn::AddSpawn() {
    std::erase_if(controlledSpawners, [](const Ref<SlotSpawner>& s) { return !s; });
    if (controlledSpawners.empty()) {
        Log::Warning("BuildSpawn: no spawner within the building's radius");
        return;
    }
    const int index = Random::Range(0, static_cast<int>(controlledSpawners.size()));
    SlotSpawner* spawner = controlledSpawners[static_cast<size_t>(index)].get();
    lastSpawner = spawner;
    spawner->AddSpawnerData(spawns);
    // The entries ride along for the one pass of this spawner that ends next, even when a later loop
    // has picked another spawner meanwhile.
    Ref<SlotSpawner> ref(spawner);
    spawner->onSpawnEnded.AddOnce([this, ref] { TakeBack(ref.get()); }, this);
}

void BuildSpawn::ForceSpawn() {
    if (SlotSpawner* spawner = lastSpawner.get()) spawner->Spawn();
}

void BuildSpawn::RemoveSpawns() {
    TakeBack(lastSpawner.get());
}

void BuildSpawn::TakeBack(SlotSpawner* spawner) {
    if (!spawner) return;
    spawner->RemoveSpawnerData(spawns);
    spawner->onSpawnEnded.RemoveByKey(this);
    if (lastSpawner.get() == spawner) lastSpawner.Reset();
}

void BuildSpawn::RemoveSpawners() {
    // Entries still riding along are taken back as well: a building that is gone spawns nothing more.
    for (const Ref<SlotSpawner>& ref : controlledSpawners)
        if (SlotSpawner* spawner = ref.get())
            for (int pending = spawner->onSpawnEnded.RemoveByKey(this); pending > 0; --pending)
                spawner->RemoveSpawnerData(spawns);
    if (SlotSpawner* spawner = lastSpawner.get()) spawner->onSpawnEnded.RemoveByKey(this);
    lastSpawner.Reset();
    controlledSpawners.clear();
    if (_loopToken) PlayerLoopController::onLoop.Remove(_loopToken);
    _loopToken = {};
}

}  // namespace lw
