#include "content/BuildingLooks.h"

#include "build/Build.h"
#include "build/BuildAnimationController.h"
#include "build/BuildFactory.h"
#include "build/BuildPrefab.h"
#include "build/EffectVfx.h"
#include "combat/PooledParticle.h"
#include "content/BuildingLookSettings.h"
#include "content/CharacterPresentation.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TokenRenderer.h"

namespace lw::BuildingLooks {

namespace {

GameObject* BuildTileEffect(const TileEffectLook& look, Transform* parent) {
    ActivationBatch batch;
    GameObject* go = GameObject::Create(look.key, parent);
    auto* emitter = go->AddComponent<ParticleEmitter>();
    emitter->ApplyPreset(ParticleEmitter::Preset::Embers);
    emitter->burstCount = 0;
    emitter->rate = look.rate;
    emitter->duration = -1;
    emitter->startSize = look.size;
    emitter->startColor = look.color;
    emitter->endColor = Color(look.color.r, look.color.g, look.color.b, 0);
    emitter->playOnEnable = true;
    auto* vfx = go->AddComponent<EffectVfx>();
    vfx->radius = look.radius;
    vfx->animateTime = look.animateTime;
    return go;
}

}  // namespace

void AddLook(GameObject& building, Transform& gfx, const BuildPrefab& prefab,
             const BuildingLookSettings& look) {
    auto* token = gfx.gameObject().AddComponent<TokenRenderer>();
    token->icon = prefab.info ? prefab.info->icon : std::string();
    token->radius = prefab.size / 2;
    token->baseColor = look.bodyColor;
    token->rimColor = prefab.color;
    token->rimWidth = 0.05f;

    auto* build = building.GetComponent<Build>();
    if (const ElementLook* element = look.Find(prefab.element)) {
        GameObject* banner = GameObject::Create("ElementBanner", &gfx);
        // Up and to the right of the token's face, as a badge.
        banner->transform().SetLocalPosition({prefab.size * 0.32f, prefab.size * 0.75f, 0});
        auto* badge = banner->AddComponent<TokenRenderer>();
        badge->icon = element->icon;
        badge->radius = look.bannerRadius;
        badge->baseColor = element->color;
        badge->rimColor = Color::Rgb(0xF2F4F8);
        badge->shadow = false;
        if (build) build->elementBanner = banner;
    }

    if (auto* anim = building.GetComponent<BuildAnimationController>()) {
        anim->spawnVfx = look.landingDust.key;
        GameObject* zone = GameObject::Create("Zone", &building.transform());
        auto* ring = zone->AddComponent<ParticleEmitter>();
        ring->ApplyPreset(ParticleEmitter::Preset::Embers);
        ring->burstCount = 18;
        ring->rate = 0;
        ring->spread = 80;
        ring->startColor = prefab.color;
        ring->endColor = Color(prefab.color.r, prefab.color.g, prefab.color.b, 0);
        ring->playOnEnable = true;
        zone->SetActive(false);
        anim->zoneVfx = zone;
    }
}

void RegisterAll() {
    AssetDatabase* db = AssetDatabase::Current();
    const BuildingLookSettings* look = BuildingLookSettings::inst();
    if (!db) return;
    ObjectPool& pool = ObjectPool::Get();
    if (look) {
        const EffectLook dust = look->landingDust;
        pool.Register(dust.key,
                      [dust](Transform* parent) { return CharacterPresentation::BuildEffect(dust, parent); });
        for (const TileEffectLook& effect : look->tileEffects)
            pool.Register(effect.key,
                          [effect](Transform* parent) { return BuildTileEffect(effect, parent); });
    }
    for (BuildPrefab* prefab : db->All<BuildPrefab>()) {
        if (!look) {
            BuildFactory::Register(*prefab);
            continue;
        }
        BuildFactory::Register(*prefab, [look](GameObject& building, Transform& gfx, const BuildPrefab& p) {
            AddLook(building, gfx, p, *look);
        });
    }
}

}  // namespace lw::BuildingLooks
