#pragma once
// A building template as the designer writes it: its card, where it fits, its spawning part, its area
// effects and its look. The object pool builds Build objects from it under the key `name`; lists of
// buildings (tables, pools, rules, the offer) hold these templates.

#include <string>
#include <vector>

#include "build/AffectionRadius.h"
#include "build/BuildInfo.h"
#include "build/BuildPlaceType.h"
#include "build/EffectSettings.h"
#include "build/SpawnSettings.h"
#include "combat/Element.h"
#include "engine/asset/Asset.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Color.h"

namespace lw {

struct BuildPrefab : Asset {
    AssetRef<BuildInfo> info;
    Element element = Element::None;  // the group it belongs to; shown as its banner
    BuildPlaceType placeType = BuildPlaceType::Close;

    // Spawning part (none when spawns is empty).
    AssetRef<AffectionRadius> spawnRadius;
    std::vector<AssetRef<SpawnSettings>> spawns;
    bool oneShot = false;

    // Area effects (none when effects is empty).
    AssetRef<AffectionRadius> effectRadius;
    std::vector<AssetRef<EffectSettings>> effects;

    // Look and landing.
    float size = 0.8f;  // footprint in world units
    Color color = Color::Rgb(0x8A7A66);
    float animDuration = 0.4f;
    float zonePlayTime = 1.0f;

    static void Describe(AssetSchema<BuildPrefab>& s) {
        s.Field("info", &BuildPrefab::info).Required();
        s.Field("element", &BuildPrefab::element);
        s.Field("placeType", &BuildPrefab::placeType).Required();
        s.Field("spawnRadius", &BuildPrefab::spawnRadius);
        s.Field("spawns", &BuildPrefab::spawns);
        s.Field("oneShot", &BuildPrefab::oneShot);
        s.Field("effectRadius", &BuildPrefab::effectRadius);
        s.Field("effects", &BuildPrefab::effects);
        s.Field("size", &BuildPrefab::size).Range(0.1, 2);
        s.Field("color", &BuildPrefab::color);
        s.Field("animDuration", &BuildPrefab::animDuration).Range(0, 5);
        s.Field("zonePlayTime", &BuildPrefab::zonePlayTime).Range(0, 10);
    }
};

}  // namespace lw
