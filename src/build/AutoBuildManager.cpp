/*
 * Turns the answers of spawn rules into buildings on slots, one loop at a time. The loop signal
 * empties the queue and asks the rules: placements with delay 0 go up at once, the rest wait in
 * spawns. Each new-tile signal then places the entries whose delay equals the tile count. Both
 * paths end in SpawnBuild, which takes a pooled instance, hands it to the slot and announces it.
 */
#include "build/AutoBuildManager.h"

#include "build/Build.h"
#include "build/BuildPrefab.h"
#include "build/ISpawnRule.h"
#include "build/SlotBuild.h"
#include "combat/ShakePreset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "map/PlayerLoopController.h"

namespace lw {

void AutoBuildManager::Start() {
    if (spawnRules.empty()) spawnRules = gameObject().GetComponents<ISpawnRule>();
    if (!plc) plc = PlayerLoopController::inst();
    // Keyed by this so that OnDestroy can remove both listeners, whose lambdas hold a raw pointer.
    PlayerLoopController::onLoop.Add([this](int loop) { OnLoop(loop); }, this);
    PlayerLoopController::onNewTile.Add([this](Tile* tile) { OnNewTile(tile); }, this);
}

void AutoBuildManager::OnDestroy() {
    PlayerLoopController::onLoop.RemoveByKey(this);
    PlayerLoopController::onNewTile.RemoveByKey(this);
}

void AutoBuildManager::OnLoop(int) {
    spawns.clear();
    SpawnByRules();
}

void AutoBuildManager::OnNewTile(Tile*) {
    if (!spawns.empty() && plc) SpawnQueuedBuilds(plc->tileCount);
}

void AutoBuildManager::SpawnByRules() {
    bool ended = false;  // a rule gave no answer: only the rules always asked speak from here on
    for (ISpawnRule* rule : spawnRules) {
        if (!rule || (ended && !rule->AlwaysAsked())) continue;
        // An empty list still counts as an answer; only nullopt ends the pass. If the first rule
        // gives nullopt, an ordinary second rule is skipped, while an always-asked third one still
        // places.
        std::optional<std::vector<SpawnRuleInfo>> infos = rule->GenerateSpawnInfo();
        if (!infos) {
            ended = true;
            continue;
        }
        for (const SpawnRuleInfo& info : *infos) {
            if (!info.build || !info.slot) continue;
            if (info.spawnDelay == 0)
                SpawnBuild(info.build, info.slot.get());
            else
                spawns.push_back(info);
        }
    }
}

void AutoBuildManager::SpawnQueuedBuilds(int tile) {
    // A placement may raise signals whose listeners touch the queue; walk a copy.
    const std::vector<SpawnRuleInfo> queued = spawns;
    // Entries are not dequeued, so a second call with the same tile in one loop would place them
    // again.
    for (const SpawnRuleInfo& info : queued)
        if (info.spawnDelay == tile && info.slot) SpawnBuild(info.build, info.slot.get());
}

Build* AutoBuildManager::SpawnBuild(const BuildPrefab* build, SlotBuild* slot) {
    if (!build || !slot) return nullptr;
    GameObject* go = ObjectPool::Get().Spawn(build->name, &transform(), slot->transform().position());
    Build* instance = go ? go->GetComponent<Build>() : nullptr;
    if (!instance) {
        Log::Error("AutoBuildManager: the pool made no Build for \"" + build->name + "\"");
        return nullptr;
    }
    // The slot gets the building before the signal, so onBuildSet listeners run after the
    // hand-over.
    slot->SetBuild(instance);
    if (shake) shake->Shake();
    onBuildSet.Invoke(instance);
    return instance;
}

void AutoBuildManager::FindBuildSlots() {
    for (ISpawnRule* rule : spawnRules)
        if (rule) rule->Setup();
}

}  // namespace lw
