/*
 * Assembles a building object from its template and connects its parts through events. Make()
 * creates the object and its "Gfx" child, fills the parts and hooks them to OnPlaced and
 * OnRemoved; Register() wraps Make() in a maker for the pool, which then adds the look. The parts
 * keep raw pointers taken from the template, so it has to outlive the buildings.
 */
#include "build/BuildFactory.h"

#include "build/Build.h"
#include "build/BuildAffector.h"
#include "build/BuildAnimationController.h"
#include "build/BuildPrefab.h"
#include "build/BuildSpawn.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"

namespace lw {

GameObject* BuildFactory::Make(const BuildPrefab& prefab, Transform* parent) {
    ActivationBatch batch;
    GameObject* go = GameObject::Create(prefab.name, parent);
    GameObject* gfx = GameObject::Create("Gfx", &go->transform());

    auto* build = go->AddComponent<Build>();
    build->prefab = &prefab;
    build->info = prefab.info;
    build->placeType = prefab.placeType;

    auto* spawn = go->AddComponent<BuildSpawn>();
    spawn->radius = prefab.spawnRadius.get();
    // Empty references are dropped here, so the entries handed to a spawner hold no null.
    for (const auto& s : prefab.spawns)
        if (s) spawn->spawns.push_back(s.get());
    spawn->oneShot = prefab.oneShot;

    auto* affector = go->AddComponent<BuildAffector>();
    affector->radius = prefab.effectRadius.get();
    for (const auto& e : prefab.effects)
        if (e) affector->effects.push_back(e.get());

    // spawnVfx and zoneVfx are left unset here, and Vfx() skips each one that is unset.
    auto* anim = go->AddComponent<BuildAnimationController>();
    anim->gfx = &gfx->transform();
    anim->animDuration = prefab.animDuration;
    anim->zonePlayTime = prefab.zonePlayTime;

    // The parts live on the building's own object, so they outlive every raise of its events.
    build->OnPlaced.Add([spawn, affector, anim](Tile* tile) {
        spawn->SetSpawners(tile);
        affector->SetEffects(tile);
        anim->Spawn();
    });
    // Undoes the placing: the spawning part takes back entries still pending and leaves the loop
    // event.
    build->OnRemoved.Add([spawn, affector] {
        spawn->RemoveSpawners();
        affector->RemoveSpawners();
    });
    return go;
}

void BuildFactory::Register(const BuildPrefab& prefab, Look look) {
    const BuildPrefab* p = &prefab;
    ObjectPool::Get().Register(prefab.name, [p, look = std::move(look)](Transform* parent) {
        ActivationBatch batch;
        GameObject* go = Make(*p, parent);
        if (look)
            if (Transform* gfx = go->transform().Find("Gfx")) look(*go, *gfx, *p);
        return go;
    });
}

}  // namespace lw
