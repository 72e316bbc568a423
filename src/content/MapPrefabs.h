#pragma once
// The map of a level scene: the tile templates of a location and the map objects, built in the order in
// which they must wake (the map creator first, so the tile manager and the map controller find the
// finished map).
//
//   MapCreator      MapCreator, MapCreatorController   builds the tiles when it wakes
//   Map             MapController                      collects the road below it
//     Tiles         TileGrid, TileManager              parent of every tile; indexes them by cell
//
// Road tiles carry Tile, SlotRoad, SlotNPC and an IsoTileRenderer; ground tiles Tile, SlotGroundSwaper and
// an IsoTileRenderer. Slots of later systems (building places, spawners, affected ground) are added to
// these templates where those systems are built.

#include <string>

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
struct TileLook;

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

enum class TileKind { Start, Road, Ground };

// One tile object under `parent`: its renderer drawn from `look`, Tile and the slots of its kind.
GameObject* BuildTile(Transform* parent, const TileLook& look, float size, TileKind kind,
                      const TileLook* occupied);
// Gives the map creator the location's templates, drafts and placement values.
void ApplyTileSet(MapCreator& creator, MapCreatorController& controller, const MapTileSet& set);
// The map objects of a level scene for the location `set`; call it inside the scene builder, before
// the objects that use the map are made. `draftIndex` overrides the set's when it is 0 or more.
LevelMap BuildLevelMap(Scene& scene, const MapTileSet& set, int draftIndex = -1);
// The lowest and highest corner of the built map's tiles (for framing the camera once the map is built).
bool MapBounds(const LevelMap& map, Vector3& min, Vector3& max);
// Movement for a character: the component on `character`, with its settings.
MovementController* AddMovement(GameObject& character, MovementSettings* settings);

}  // namespace MapPrefabs

}  // namespace lw
