#pragma once
// A location's level as the designer sets it up: which tiles and drafts, the loop and fight settings,
// where the fighters stand around a fight's tile, how the two cameras frame the walk and the fight, and
// (until buildings place enemies) which road tiles get which enemies at which loops.

#include <string>
#include <vector>

#include "combat/CombatSettings.h"
#include "combat/ShakePreset.h"
#include "content/MapTileSet.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Vector.h"
#include "map/PlayerLoopSettings.h"
#include "powers/PowerMultiplayers.h"

namespace lw {

// Enemies put on one road tile at the start of chosen loops: at `firstLoop`, then every `everyLoops`
// loops (0: only once), up to `lastLoop` (-1: no end). A tile that still holds enemies gets no more.
struct RoadSpawnEntry {
    int roadIndex = 1;  // place on the road in walking order, the start tile being 0
    std::vector<std::string> enemies;
    int firstLoop = 0;
    int everyLoops = 0;
    int lastLoop = -1;

    bool DueAt(int loop) const {
        if (loop < firstLoop || (lastLoop >= 0 && loop > lastLoop)) return false;
        if (everyLoops <= 0) return loop == firstLoop;
        return (loop - firstLoop) % everyLoops == 0;
    }

    static void Describe(AssetSchema<RoadSpawnEntry>& s) {
        s.Field("roadIndex", &RoadSpawnEntry::roadIndex).Min(0).Required();
        s.Field("enemies", &RoadSpawnEntry::enemies).NotEmpty().Required();
        s.Field("firstLoop", &RoadSpawnEntry::firstLoop).Min(0).Required();
        s.Field("everyLoops", &RoadSpawnEntry::everyLoops).Min(0);
        s.Field("lastLoop", &RoadSpawnEntry::lastLoop).Min(-1);
    }
};

struct LevelSceneSettings : Asset {
    std::string scene;  // the level scene this builds ("VerdantVale")
    AssetRef<MapTileSet> tileSet;
    AssetRef<PlayerLoopSettings> loopSettings;
    AssetRef<PowerMultiplayers> multis;
    AssetRef<CombatSettings> combat;
    AssetRef<ShakePreset> playerDamageShake;
    AssetRef<ShakePreset> enemyDamageShake;
    // Offsets from the fight's tile, in the tile's own axes; the hero side first, then the enemies.
    std::vector<Vector3> playerPositions;
    std::vector<Vector3> enemyPositions;
    // Where waiting enemies stand on their tile, by their place in the tile's list.
    std::vector<Vector3> waitPositions;
    float walkViewSize = 5;  // the walking camera's smallest half height in world units (it frames the map)
    float walkViewTop = 0.24f;     // fraction of the screen height above the map (the hero panel)
    float walkViewBottom = 0.03f;  // ... and below it
    float walkViewPitch = 30;      // degrees below the horizon
    float fightViewSize = 2;       // the fight camera's, which follows the hero
    float cameraBlend = 0.4f;      // seconds between the two views
    std::vector<RoadSpawnEntry> spawns;

    static void Describe(AssetSchema<LevelSceneSettings>& s) {
        s.Field("scene", &LevelSceneSettings::scene).NotEmpty().Required();
        s.Field("tileSet", &LevelSceneSettings::tileSet).Required();
        s.Field("loopSettings", &LevelSceneSettings::loopSettings).Required();
        s.Field("multis", &LevelSceneSettings::multis).Required();
        s.Field("combat", &LevelSceneSettings::combat).Required();
        s.Field("playerDamageShake", &LevelSceneSettings::playerDamageShake);
        s.Field("enemyDamageShake", &LevelSceneSettings::enemyDamageShake);
        s.Field("playerPositions", &LevelSceneSettings::playerPositions).NotEmpty().Required();
        s.Field("enemyPositions", &LevelSceneSettings::enemyPositions).NotEmpty().Required();
        s.Field("waitPositions", &LevelSceneSettings::waitPositions).NotEmpty().Required();
        s.Field("walkViewSize", &LevelSceneSettings::walkViewSize).Range(0.5, 50);
        s.Field("walkViewTop", &LevelSceneSettings::walkViewTop).Range(0, 0.8);
        s.Field("walkViewBottom", &LevelSceneSettings::walkViewBottom).Range(0, 0.8);
        s.Field("walkViewPitch", &LevelSceneSettings::walkViewPitch).Range(20, 70);
        s.Field("fightViewSize", &LevelSceneSettings::fightViewSize).Range(0.5, 50);
        s.Field("cameraBlend", &LevelSceneSettings::cameraBlend).Range(0, 5);
        s.Field("spawns", &LevelSceneSettings::spawns).NotEmpty().Required();
    }
};

}  // namespace lw
