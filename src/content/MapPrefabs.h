#pragma once
// The map of a level scene: the tile templates of a location and the map objects, built in the order in
// which they must wake (the map creator first, so the tile manager and the map controller find the
// finished map).
//
//   MapCreator      MapCreator, MapCreatorController   builds the tiles when it wakes
//   Map             MapController                      collects the road below it
//     Tiles         TileGrid, TileManager              parent of every tile; indexes them by cell
//
// Road tiles carry Tile, SlotRoad, SlotNPC, a SlotSpawner wired to the tile's standing places
// (CharacterPlaceController) and its enemy slot, SlotAffected for area effects, and an IsoTileRenderer;
// the start tile also has the road's building place (the boss building stands there). Ground tiles carry
// Tile, a SlotBuild of their kind (beside the road: Close, away from it: Far) with its highlight and tap
// collider, and a SlotGroundSwaper that changes the ground once a building stands on it.

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace lw {

class GameObject;
class MapController;
class MapCreator;
class MapCreatorController;
class MovementController;
class Scene;
class TileManager;
class Transform;
struct MapTileSet;
struct MovementSettings;
struct SpawnerSettings;
struct TileLook;

// What a level gives every tile besides its look: the spawners' limits, where characters stand on a road
// tile (offsets in the tile's own axes) and the colour of a free building place's highlight.
struct TileSlotSettings {
    SpawnerSettings* spawner = nullptr;
    SpawnerSettings* startSpawner = nullptr;  // the fireplace's own (none: the same as the road's)
    std::vector<Vector3> standPositions{{0, 0, 0}};
    std::vector<Vector3> startStandPositions;  // the fireplace's (none: standPositions)
    Color highlight = Color(1.0f, 0.82f, 0.3f, 0.8f);
    // From how many waiting enemies a road tile shows their count over them (0: never).
    int countFrom = 0;
};

struct LevelMap {
    GameObject* creatorObject = nullptr;
    MapCreator* creator = nullptr;
    MapCreatorController* creatorController = nullptr;
    GameObject* mapObject = nullptr;
    MapController* mapController = nullptr;
    GameObject* tilesObject = nullptr;
    TileManager* tileManager = nullptr;
};

namespace MapPrefabs {

enum class TileKind { Start, Road, Close, Far };

// One tile object under `parent`: its renderer drawn from `look`, Tile and the slots of its kind.
GameObject* BuildTile(Transform* parent, const TileLook& look, float size, TileKind kind,
                      const TileLook* occupied, const TileSlotSettings& slots = {});
// Gives the map creator the location's templates, drafts and placement values.
void ApplyTileSet(MapCreator& creator, MapCreatorController& controller, const MapTileSet& set,
                  const TileSlotSettings& slots = {});
// The map objects of a level scene for the location `set`; call it inside the scene builder, before
// the objects that use the map are made. `draftIndex` overrides the set's when it is 0 or more.
LevelMap BuildLevelMap(Scene& scene, const MapTileSet& set, int draftIndex = -1,
                       const TileSlotSettings& slots = {});
// The lowest and highest corner of the built map's tiles (for framing the camera once the map is built).
bool MapBounds(const LevelMap& map, Vector3& min, Vector3& max);
// How far the built map's tiles reach across a view turned by `rotation`: along its right and up axes,
// from `origin` (corners of every tile block, so a map with missing corners is measured as it is).
bool MapExtentAcross(const LevelMap& map, const Quaternion& rotation, Vector3& origin, Vector2& min,
                     Vector2& max);
// Movement for a character: the component on `character`, with its settings.
MovementController* AddMovement(GameObject& character, MovementSettings* settings);

}  // namespace MapPrefabs

}  // namespace lw
