#pragma once
// The level scene of a location: the map from one of the location's drafts, the hero, the fight with its
// stand positions, the player loop, the walking and fight cameras, pausing, the level controller with its
// touch area, the hero panel, the designer's road spawns and the win and lose screens.
//
//   Level        LevelController, PauseManager
//   MapCreator, Map/Tiles        (MapPrefabs::BuildLevelMap)
//   Characters/Hero              PlayerController and its parts, with its presentation
//   Combat       CombatController; PlayerPos<i>, EnemyPos<i> below it
//   PlayerLoop   PlayerLoopController, RoadSpawner
//   Cameras      CameraController; WalkCam, FightCam (VirtualCamera)
//   Canvas       TouchArea (InputController), StartHint (LevelStartHint)
//   Hud          the hero panel and loop counter (LevelHudBuilder)

#include "content/MapPrefabs.h"
#include "engine/core/Component.h"

namespace lw {

class AutoBuildManager;
class BuildingSystemManager;
class Canvas;
class GameObject;
class LevelController;
class PlayerLoopController;
class Scene;
struct LevelSceneSettings;

// Gives the hero the powers equipped in the save once its stats have woken (before any fight timer reads
// them). The hero's record gets an attack list of its own first: the live record shares the list with
// the stats asset, and the equipped powers replace the list's entries.
class HeroPowers : public Component {
public:
    void Awake() override;
};

// The level's map objects, kept with the level for what reads them after the build.
class LevelMapHolder : public Component {
public:
    LevelMap map;
};

// Frames the whole map in the walking camera once the map is built (the map is made when the scene's
// objects wake, after the builder has run).
class WalkViewFraming : public Component {
public:
    class VirtualCamera* view = nullptr;
    LevelMap* map = nullptr;
    float minSize = 5;          // the smallest half height, in world units
    float topReserved = 0.24f;  // fraction of the screen height kept free at the top (the hero panel)
    float bottomReserved = 0.03f;
    float margin = 0.04f;  // of the map's extent, on every side

    void Start() override;
};

// What a level's builder made, for builders that add to a level (the tutorial levels).
struct LevelSceneParts {
    LevelController* level = nullptr;
    PlayerLoopController* loop = nullptr;
    GameObject* buildings = nullptr;  // BuildingSystemManager, AutoBuildManager, the rules, SpawnerManager
    BuildingSystemManager* offer = nullptr;
    AutoBuildManager* builder = nullptr;
    Canvas* canvas = nullptr;  // the level's canvas
    LevelMap* map = nullptr;
};

// Builds the level inside a scene builder. Needs the main scene (save system, pool) loaded. `draftIndex`
// picks the tile set's draft (below 0: the set's own choice).
LevelSceneParts BuildLevelScene(Scene& scene, const LevelSceneSettings& settings, int draftIndex = -1);

}  // namespace lw
