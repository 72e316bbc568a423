#pragma once
// A location's level as the designer sets it up: which tiles and drafts, the loop and fight settings,
// where the fighters stand around a fight's tile, how the two cameras frame the walk and the fight, and
// its buildings: the table the level builds from by itself, the player's offer, the boss building, the
// road spawners' limits and how many enemies of a loop drop items.

#include <string>
#include <vector>

#include "build/BuildManagerSettings.h"
#include "build/BuildPrefab.h"
#include "build/BuildTable.h"
#include "build/SpawnerSettings.h"
#include "combat/CombatSettings.h"
#include "combat/FightFormation.h"
#include "combat/ShakePreset.h"
#include "content/MapTileSet.h"
#include "engine/asset/AssetRef.h"
#include "engine/asset/AssetSchema.h"
#include "engine/math/Vector.h"
#include "map/PlayerLoopSettings.h"
#include "powers/PowerMultiplayers.h"

namespace lw {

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
    // Where spawned enemies stand on their road tile, in the order they take the places.
    std::vector<Vector3> waitPositions;
    std::vector<Vector3> fireplacePositions;  // the same on the fireplace, which takes a bigger crowd
    int enemyCountFrom = 3;  // from how many waiting enemies a tile shows their count (0: never)
    float walkViewSize = 5;  // the walking camera's smallest half height in world units (it frames the map)
    float walkViewTop = 0.24f;     // fraction of the screen height above the map (the hero panel)
    float walkViewBottom = 0.03f;  // ... and below it
    float walkViewPitch = 30;      // degrees below the horizon
    // Both views look from the same side (degrees about the vertical; 45 looks along the map's diagonal),
    // so that the blend between them only zooms, pans and tips.
    float viewYaw = 45;
    float fightViewPitch = 30;  // degrees below the horizon
    float fightViewSize = 2;    // the fight camera's smallest half height; a bigger fight widens it
    float cameraBlend = 0.4f;   // seconds between the two views
    // After a fight the view waits this long before it goes back to the walk: a fight on one of the next
    // tiles keeps the fight view.
    float fightViewHold = 0.8f;
    FightFormationSettings fightLayout;
    AssetRef<BuildTable> buildTable;
    AssetRef<BuildManagerSettings> buildManager;
    AssetRef<BuildPrefab> bossBuild;
    AssetRef<SpawnerSettings> spawner;
    // The fireplace's spawner: the boss building hands the boss to it alone, so its pass must have room
    // for the boss after whatever nearby buildings sent there.
    AssetRef<SpawnerSettings> startSpawner;
    AssetRef<ShakePreset> placeShake;  // a building lands
    int dropsPerLoop = 3;
    // The level's own placements from the table and the boss building; tutorial levels script theirs.
    bool autoBuilds = true;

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
        s.Field("fireplacePositions", &LevelSceneSettings::fireplacePositions);
        s.Field("enemyCountFrom", &LevelSceneSettings::enemyCountFrom).Range(0, 50);
        s.Field("walkViewSize", &LevelSceneSettings::walkViewSize).Range(0.5, 50);
        s.Field("walkViewTop", &LevelSceneSettings::walkViewTop).Range(0, 0.8);
        s.Field("walkViewBottom", &LevelSceneSettings::walkViewBottom).Range(0, 0.8);
        s.Field("walkViewPitch", &LevelSceneSettings::walkViewPitch).Range(20, 70);
        s.Field("viewYaw", &LevelSceneSettings::viewYaw).Range(-360, 360);
        s.Field("fightViewPitch", &LevelSceneSettings::fightViewPitch).Range(10, 80);
        s.Field("fightViewSize", &LevelSceneSettings::fightViewSize).Range(0.5, 50);
        s.Field("cameraBlend", &LevelSceneSettings::cameraBlend).Range(0, 5);
        s.Field("fightViewHold", &LevelSceneSettings::fightViewHold).Range(0, 5);
        s.Field("fightLayout", &LevelSceneSettings::fightLayout);
        s.Field("buildTable", &LevelSceneSettings::buildTable).Required();
        s.Field("buildManager", &LevelSceneSettings::buildManager).Required();
        s.Field("bossBuild", &LevelSceneSettings::bossBuild).Required();
        s.Field("spawner", &LevelSceneSettings::spawner).Required();
        s.Field("startSpawner", &LevelSceneSettings::startSpawner);
        s.Field("placeShake", &LevelSceneSettings::placeShake);
        s.Field("dropsPerLoop", &LevelSceneSettings::dropsPerLoop).Range(0, 20);
        s.Field("autoBuilds", &LevelSceneSettings::autoBuilds);
    }
};

}  // namespace lw
