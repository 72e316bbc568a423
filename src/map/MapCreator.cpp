/*
 * Builds a level's tiles from a draft, in steps that depend on each other. PlaceTiles puts one
 * tile on each cell that has a prefab, WalkRoad follows the road from the start and records tiles
 * and directions in road, and OrderRoad, RotateRoad and SwapTurns then work from that list. Tiles
 * are found again by world position, so the parent must keep its rotation from the first step to
 * the last.
 */
#include "map/MapCreator.h"

#include "engine/core/ActivationBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "map/DirectionUtil.h"
#include "map/MapPositions.h"
#include "util/Extensions.h"
#include "util/Random.h"

namespace lw {

void MapCreator::Generate(MapDraft* mapDraft) {
    // The draft stays set, so a later Generate() without an argument builds it again.
    draft = mapDraft;
    Generate();
}

void MapCreator::Generate() {
    if (!draft) {
        Log::Warning("No Draft");
        return;
    }
    road.clear();
    if (parent) {
        // Needs the immediate destroy: the loop ends only when childCount falls, and a leftover
        // tile could be found by TileAt in place of a new one.
        while (parent->childCount() > 0)
            DestroyImmediate(&parent->GetChild(parent->childCount() - 1)->gameObject());
    }

    map = draft->Map();
    _empty = draft->EmptyMap();
    const int sizeX = draft->sizeX, sizeY = draft->sizeY;
    if (map.empty()) {
        Log::Warning("Map draft \"" + draft->name + "\" has no cells to build");
        return;
    }
    // The draft is authored with y running down the picture; the map runs it up.
    for (int x = 0; x < sizeX; ++x) {
        // Swapping half the rows is enough, since each swap settles two: with 5 rows, 0 trades
        // with 4, 1 with 3, and row 2 stays. Going through all rows would flip the map back.
        for (int y = 0; y < sizeY / 2; ++y) {
            const int other = sizeY - 1 - y;
            bool r = map[x][y];
            map[x][y] = map[x][other];
            map[x][other] = r;
            bool e = _empty[x][y];
            _empty[x][y] = _empty[x][other];
            _empty[x][other] = e;
        }
    }

    // The start cell is used as it is, so it must already count y upwards, unlike the draft's
    // cells.
    if (!overrideTrackStart) {
        trackStartPos = draft->trackStartPos;
        trackStartDirection = draft->trackStartDirection;
    }
    if (!IsRoad(trackStartPos.x, trackStartPos.y)) {
        Log::Warning("Wrong Fireplace Position");
        return;
    }
    if (!parent) return;

    // The tiles get world positions and rotations under a turned parent, so resetting the parent
    // to identity at the end turns the whole finished map by -angle.
    parent->SetRotation(Quaternion::Euler(0, angle, 0));
    PlaceTiles();
    WalkRoad();
    OrderRoad();
    RotateRoad();
    SwapTurns();
    parent->SetRotation(Quaternion::Identity());
}

bool MapCreator::IsRoad(int x, int y) const {
    // Cells off the map count as no road, which lets callers ask about the neighbours of an edge
    // cell. The negative test must come before the casts to size_t.
    if (x < 0 || y < 0 || x >= static_cast<int>(map.size())) return false;
    const auto& column = map[static_cast<size_t>(x)];
    return y < static_cast<int>(column.size()) && column[static_cast<size_t>(y)];
}

bool MapCreator::IsEmpty(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(_empty.size())) return false;
    const auto& column = _empty[static_cast<size_t>(x)];
    return y < static_cast<int>(column.size()) && column[static_cast<size_t>(y)];
}

// The order of tests is the priority: start cell, road, cells marked empty, then scenery, which is
// close when one of its four side neighbours is road. Null leaves the cell bare.
const TilePrefab* MapCreator::ChooseTile(int x, int y) const {
    auto pick = [](const std::vector<TilePrefab>& list, int from) -> const TilePrefab* {
        if (list.empty()) return nullptr;
        if (from <= 0) return &list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
        // The upper bound is exclusive: from 1 in a list of 4 picks index 1, 2 or 3. A list with
        // nothing from that index on falls back to its first tile.
        if (static_cast<int>(list.size()) > from)
            return &list[static_cast<size_t>(Random::Range(from, static_cast<int>(list.size())))];
        return &list[0];
    };
    if (Vector2Int{x, y} == trackStartPos) return trackStart ? &trackStart : nullptr;
    if (IsRoad(x, y)) return pick(roadStraight, 0);
    if (IsEmpty(x, y)) return nullptr;
    const bool close = IsRoad(x - 1, y) || IsRoad(x + 1, y) || IsRoad(x, y - 1) || IsRoad(x, y + 1);
    const std::vector<TilePrefab>& list = close ? closeTile : farTile;
    if (list.empty()) return nullptr;
    // Index 0 is the ordinary tile and the rest are variants, drawn with the chance variantChance.
    if (Random::value() < variantChance) return pick(list, 1);
    return &list[0];
}

GameObject* MapCreator::Place(const TilePrefab& prefab, Vector3 position, Quaternion rotation,
                              int siblingIndex) {
    if (!prefab) return nullptr;
    ActivationBatch batch;
    GameObject* tile = prefab(parent);
    if (!tile) return nullptr;
    tile->transform().SetPosition(position);
    tile->transform().SetRotation(rotation);
    // A negative index leaves the sibling order alone.
    if (siblingIndex >= 0) tile->transform().SetSiblingIndex(siblingIndex);
    return tile;
}

void MapCreator::PlaceTiles() {
    for (int x = 0; x < draft->sizeX; ++x)
        for (int y = 0; y < draft->sizeY; ++y)
            if (const TilePrefab* prefab = ChooseTile(x, y))
                Place(*prefab, {offset.x + x, 0, offset.y + y}, Quaternion::Identity());
}

// Searches all children for each call and returns the first match, or null for a cell without a
// tile.
GameObject* MapCreator::TileAt(int x, int y) const {
    const Vector3 at{offset.x + x, 0, offset.y + y};
    for (Transform* child : parent->children())
        if (SamePosition(child->position(), at)) return &child->gameObject();
    return nullptr;
}

// Each entry ends up with the direction in which the road leaves its tile, except the last, which
// takes the start direction.
void MapCreator::WalkRoad() {
    Vector2Int cell = trackStartPos;
    Direction lastDir = trackStartDirection;
    road.push_back({TileAt(cell.x, cell.y), trackStartDirection});
    const int length = draft->RoadLength();
    for (int k = 1; k < length; ++k) {
        Direction dir;
        // Tries left, right, down, then up, and rules out stepping straight back. At a branch this
        // order decides, so the road should be a single track.
        if (cell.x > 0 && IsRoad(cell.x - 1, cell.y) && lastDir != Direction::right)
            dir = Direction::left;
        else if (cell.x < draft->sizeX - 1 && IsRoad(cell.x + 1, cell.y) && lastDir != Direction::left)
            dir = Direction::right;
        else if (cell.y > 0 && IsRoad(cell.x, cell.y - 1) && lastDir != Direction::up)
            dir = Direction::down;
        else
            dir = Direction::up;
        cell = cell + DirectionUtil::Step(dir);
        road.push_back({TileAt(cell.x, cell.y), k == length - 1 ? trackStartDirection : dir});
        // The tile before gets its leaving direction only now. After steps right and up, entry 1
        // changes from right to up. Entry 0 is spared so that it keeps the start direction.
        if (k >= 2) road[static_cast<size_t>(k - 1)].direction = dir;
        lastDir = dir;
    }
}

void MapCreator::OrderRoad() {
    // Goes backwards because each call pushes the earlier ones down: the start tile, moved last,
    // ends up as the first child, ahead of the scenery.
    for (size_t i = road.size(); i-- > 0;)
        if (GameObject* tile = road[i].tile.get()) tile->transform().SetAsFirstSibling();
}

void MapCreator::RotateRoad() {
    for (const RoadEntry& entry : road)
        if (GameObject* tile = entry.tile.get())
            tile->transform().SetRotation(Quaternion::Euler(0, DirectionUtil::Angle(entry.direction), 0));
}

// Compares each tile's direction with the one before: right then up gives -1 and a tile from
// roadTurnL. Runs after RotateRoad because the new tile takes over the old one's rotation.
void MapCreator::SwapTurns() {
    Direction a = trackStartDirection;
    for (size_t i = 1; i < road.size(); ++i) {
        RoadEntry& entry = road[i];
        const int turn = DirectionUtil::IsTurn(a, entry.direction);
        // Updated before the skips below, so a tile that is not replaced still counts as the
        // previous direction.
        a = entry.direction;
        if (turn == 0) continue;
        const std::vector<TilePrefab>& list = turn == 1 ? roadTurnR : roadTurnL;
        GameObject* old = entry.tile.get();
        if (list.empty() || !old) continue;
        const TilePrefab& prefab = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
        const Vector3 position = old->transform().position();
        const Quaternion rotation = old->transform().rotation();
        // The replacement goes to the same child index, which keeps the walking order set by
        // OrderRoad.
        const int index = old->transform().GetSiblingIndex();
        DestroyImmediate(old);
        entry.tile = Place(prefab, position, rotation, index);
    }
}

}  // namespace lw
