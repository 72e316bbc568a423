/*
 * Gives buildings their look through callbacks. RegisterAll hands the object pool a builder for
 * the landing dust and for each tile effect, and registers every building prefab with a callback
 * that runs AddLook on the building being made. AddLook puts the block, element banner, boss-style
 * marker and zone burst on it, and names the dust by the same key the pool knows. The banner's
 * final place is left to ViewCorner, which works it out from the camera in Start.
 */
#include "content/BuildingLooks.h"

#include "build/Build.h"
#include "build/BuildAnimationController.h"
#include "build/BuildFactory.h"
#include "build/BuildPrefab.h"
#include "build/EffectVfx.h"
#include "combat/OutOfFightBadge.h"
#include "combat/PooledParticle.h"
#include "content/BuildingLookSettings.h"
#include "content/CharacterPresentation.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/camera/Camera.h"
#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/StructureRenderer.h"
#include "engine/render/TokenRenderer.h"
#include "engine/render/WorldBadge.h"

namespace lw {

// Picks one of the block's four corners: the wanted view direction is turned into map axes, and
// only the signs of its x and z count. With halfSize 0.42, a direction of x 0.3 and z -0.9 gives
// the corner (0.42, -0.42); a zero counts as positive.
void ViewCorner::Start() {
    Camera* cam = Camera::main();
    const Quaternion rot = cam ? cam->transform().rotation() : Camera::IsoRotation();
    Vector3 right = rot * Vector3::Right(), fwd = rot * Vector3::Forward();
    // The camera looks down at an angle, so its forward loses length when flattened. Normalizing
    // afterwards gives both axes equal weight: at a pitch of 30 degrees forward would otherwise
    // count for only 0.87 of right.
    right.y = 0;
    fwd.y = 0;
    right = right.Normalized();
    fwd = fwd.Normalized();
    // The block's corner nearest to that direction: the block is square to the map, not to the view.
    const Vector3 want = right * corner.x + fwd * corner.y;
    const float x = want.x >= 0 ? halfSize : -halfSize, z = want.z >= 0 ? halfSize : -halfSize;
    transform().SetLocalPosition({x, lift, z});
}

}  // namespace lw

namespace lw::BuildingLooks {

namespace {

GameObject* BuildTileEffect(const TileEffectLook& look, Transform* parent) {
    ActivationBatch batch;
    GameObject* go = GameObject::Create(look.key, parent);
    auto* emitter = go->AddComponent<ParticleEmitter>();
    // The preset comes first so that the values set after it win. With no burst and a rate from
    // the settings, the particles come as a steady stream.
    emitter->ApplyPreset(ParticleEmitter::Preset::Embers);
    emitter->burstCount = 0;
    emitter->rate = look.rate;
    emitter->duration = -1;
    emitter->startSize = look.size;
    emitter->startColor = look.color;
    // The same colour at zero alpha, so particles fade out without changing hue.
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
    // Null for a building without an override. With one, the override's height and its top, side
    // and icon colours replace the shared ones, even where the asset left them at their defaults:
    // the height is then 0.3, not the blockHeight of 0.14. The icon's scale has no override.
    const BuildingLookOverride* special = look.Override(prefab.name);
    auto* block = gfx.gameObject().AddComponent<StructureRenderer>();
    block->icon = prefab.info ? prefab.info->icon : std::string();
    block->size = prefab.size;
    block->height = special ? special->height : look.blockHeight;
    block->iconScale = look.iconScale;
    block->topColor = special ? special->topColor : look.bodyColor;
    block->sideColor = special ? special->sideColor : prefab.color;
    block->iconColor = special ? special->iconColor : Color::Rgb(0xF2F4F8);

    auto* build = building.GetComponent<Build>();
    // An element without an entry in the settings gets no banner, and the building's elementBanner
    // is left alone.
    if (const ElementLook* element = look.Find(prefab.element)) {
        GameObject* banner = GameObject::Create("ElementBanner", &gfx);
        // On the block's far right corner as seen, as a badge.
        banner->transform().SetLocalPosition({0, block->height, 0});
        auto* place = banner->AddComponent<ViewCorner>();
        // For a block of size 1 the badge's centre lies 0.42 from the middle, 0.08 inside the
        // edge, so a badge of the default radius 0.12 sticks out by 0.04.
        place->halfSize = prefab.size * 0.42f;
        // ViewCorner replaces the whole local position, so it needs the height again or the banner
        // would drop from the top face.
        place->lift = block->height;
        auto* badge = banner->AddComponent<TokenRenderer>();
        badge->icon = element->icon;
        badge->radius = look.bannerRadius;
        badge->baseColor = element->color;
        badge->rimColor = Color::Rgb(0xF2F4F8);
        badge->shadow = false;
        // With the ground too, just after its block.
        badge->sortingLayer = WorldRenderer::kGroundLayer;
        badge->sortingOffset = block->sortingOffset + 0.02f;
        if (build) build->elementBanner = banner;
    }
    // A text or an icon alone is enough for a marker; an override with neither still changes the
    // block.
    if (special && (!special->markerText.empty() || !special->markerIcon.empty())) {
        GameObject* marker = GameObject::Create("Marker", &gfx);
        marker->transform().SetLocalPosition({0, block->height, 0});
        auto* sign = marker->AddComponent<WorldBadge>();
        sign->text = special->markerText;
        sign->icon = special->markerIcon;
        sign->color = special->markerColor;
        sign->rimColor = special->markerRim;
        sign->textColor = special->markerRim;
        sign->iconColor = special->markerRim;
        sign->fontSize = 34;
        sign->offset = {0, -70};
        sign->bob = 6;
        building.AddComponent<OutOfFightBadge>()->badge = sign;
    }

    if (auto* anim = building.GetComponent<BuildAnimationController>()) {
        anim->spawnVfx = look.landingDust.key;
        GameObject* zone = GameObject::Create("Zone", &building.transform());
        auto* ring = zone->AddComponent<ParticleEmitter>();
        ring->ApplyPreset(ParticleEmitter::Preset::Embers);
        // One burst of 18 particles with no stream after it. As the object is switched off below,
        // activating it is what sets off the flash.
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
        // Copied because the pool runs the builder later, when this function's locals are gone;
        // the tile effects are captured by value for the same reason.
        const EffectLook dust = look->landingDust;
        pool.Register(dust.key,
                      [dust](Transform* parent) { return CharacterPresentation::BuildEffect(dust, parent); });
        for (const TileEffectLook& effect : look->tileEffects)
            pool.Register(effect.key,
                          [effect](Transform* parent) { return BuildTileEffect(effect, parent); });
    }
    for (BuildPrefab* prefab : db->All<BuildPrefab>()) {
        // Without look settings the buildings are still registered, just with nothing added to
        // them.
        if (!look) {
            BuildFactory::Register(*prefab);
            continue;
        }
        // Only the pointer is captured here, so the settings asset must stay loaded for as long as
        // buildings are made. Its values are read anew for each building.
        BuildFactory::Register(*prefab, [look](GameObject& building, Transform& gfx, const BuildPrefab& p) {
            AddLook(building, gfx, p, *look);
        });
    }
}

}  // namespace lw::BuildingLooks
