#pragma once
// Builds a level's map from a draft: one tile object per cell under `parent`, road tiles turned to face
// their direction of travel and swapped for turn tiles where the road bends, and the road tiles moved to
// the front of the parent's children in walking order, start tile first, so that the map controller
// reads the road in the order the hero walks it.
//
// The finished map is turned by -angle about the parent's origin (with 90: grid +x along world +z, grid
// +y along world -x), because tiles are placed while the parent is turned and the turn is undone after.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "map/Direction.h"
#include "map/MapDraft.h"
#include "map/TilePrefab.h"

namespace lw {

class GameObject;
class Transform;

class MapCreator : public Component {
public:
    struct RoadEntry {
        Ref<GameObject> tile;
        Direction direction = Direction::up;  // the way the hero leaves this tile
    };

    MapDraft* draft = nullptr;
    MapGrid map;  // the working grid: the draft mirrored along y
    Transform* parent = nullptr;
    Vector2 offset;    // world x and z of cell (0, 0)
    float angle = 90;  // degrees about the vertical axis while the tiles are placed
    bool overrideTrackStart = false;
    Vector2Int trackStartPos;
    Direction trackStartDirection = Direction::up;
    TilePrefab trackStart;
    std::vector<TilePrefab> roadStraight;
    std::vector<TilePrefab> roadTurnL;
    std::vector<TilePrefab> roadTurnR;
    float variantChance = 0;            // chance that a ground tile is one of its variants
    std::vector<TilePrefab> closeTile;  // ground next to the road: entry 0 plain, the rest variants
    std::vector<TilePrefab> farTile;    // ground away from the road: likewise
    std::vector<RoadEntry> road;        // built: the road in walking order

    void Generate(MapDraft* mapDraft);
    void Generate();

private:
    bool IsRoad(int x, int y) const;
    bool IsEmpty(int x, int y) const;
    const TilePrefab* ChooseTile(int x, int y) const;
    GameObject* Place(const TilePrefab& prefab, Vector3 position, Quaternion rotation, int siblingIndex = -1);
    GameObject* TileAt(int x, int y) const;
    void PlaceTiles();
    void WalkRoad();
    void OrderRoad();
    void RotateRoad();
    void SwapTurns();

    MapGrid _empty;  // cells that get no tile, mirrored like map
};

}  // namespace lw
