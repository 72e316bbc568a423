#pragma once
// The cast as the level builds it: for the hero and each enemy kind, its pool key, its stats and walk
// settings, its tag and how its token looks, and the enemy-only drop and despawn values.

#include <string>
#include <vector>

#include "combat/StatsSettings.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"
#include "engine/math/Color.h"
#include "map/MovementSettings.h"

namespace lw {

struct CharacterPrefabInfo {
    std::string key;  // object name and pool key ("Goblin")
    AssetRef<StatsSettings> stats;
    AssetRef<MovementSettings> movement;  // none: the movement component walks without settings
    std::string tag = "Untagged";         // "Player" for the hero, "Boss" for a boss
    std::string icon;
    float radius = 0.32f;  // token size in world units
    Color baseColor = Color::Rgb(0x2B3558);
    Color rimColor = Color::Rgb(0xB8C0CC);
    Color glowColor = Color::Clear();  // a glow on the ground under the token instead of its shadow
    std::string marker;                // a sign over it in the walking view ("BOSS"); none when empty
    Color markerColor = Color::Rgb(0xFFB02E);
    float despawnDelay = 1.0f;  // enemies: seconds from death back into the pool
    int dropPriority = 0;       // enemies: higher is chosen first to drop an item

    static void Describe(AssetSchema<CharacterPrefabInfo>& s) {
        s.Field("key", &CharacterPrefabInfo::key).NotEmpty().Required();
        s.Field("stats", &CharacterPrefabInfo::stats).Required();
        s.Field("movement", &CharacterPrefabInfo::movement);
        s.Field("tag", &CharacterPrefabInfo::tag).NotEmpty();
        s.Field("icon", &CharacterPrefabInfo::icon).NotEmpty().Required();
        s.Field("radius", &CharacterPrefabInfo::radius).Range(0.05, 2);
        s.Field("baseColor", &CharacterPrefabInfo::baseColor);
        s.Field("rimColor", &CharacterPrefabInfo::rimColor);
        s.Field("glowColor", &CharacterPrefabInfo::glowColor);
        s.Field("marker", &CharacterPrefabInfo::marker);
        s.Field("markerColor", &CharacterPrefabInfo::markerColor);
        s.Field("despawnDelay", &CharacterPrefabInfo::despawnDelay).Min(0);
        s.Field("dropPriority", &CharacterPrefabInfo::dropPriority);
    }
};

struct CharacterPrefabSettings : SingletonAsset<CharacterPrefabSettings> {
    CharacterPrefabInfo hero;
    std::vector<CharacterPrefabInfo> enemies;

    // The enemy kind with this key, or null.
    const CharacterPrefabInfo* FindEnemy(std::string_view key) const {
        for (const auto& e : enemies)
            if (e.key == key) return &e;
        return nullptr;
    }

    static void Describe(AssetSchema<CharacterPrefabSettings>& s) {
        s.Field("hero", &CharacterPrefabSettings::hero).Required();
        s.Field("enemies", &CharacterPrefabSettings::enemies).NotEmpty().Required();
    }
};

}  // namespace lw
