/*
 * Keeps the road as an ordered list and a cursor as an index into it. The order comes from the
 * scene's child order, so whatever builds the map must place the road tiles in walking order.
 */
#include "map/MapController.h"

#include "build/AffectionRadius.h"
#include "engine/core/GameObject.h"
#include "map/SlotRoad.h"
#include "map/TileManager.h"

namespace lw {

void MapController::Awake() {
    MonoSingleton<MapController>::Awake();
    if (road.empty()) FindRoad();
}

void MapController::FindRoad() {
    road.clear();
    std::vector<SlotRoad*> slots;
    gameObject().GetComponentsInChildren<SlotRoad>(slots);
    for (SlotRoad* s : slots) {
        // A slot whose object has no Tile is left out, and later indexes move up.
        if (Tile* t = s->GetComponent<Tile>()) road.emplace_back(t);
    }
}

Transform* MapController::GetNext() {
    if (road.empty()) return nullptr;
    // With 12 tiles, a cursor of 11 goes to -1 and then to 0.
    if (_currentTile + 1 == static_cast<int>(road.size())) _currentTile = -1;
    ++_currentTile;
    return GetCurrent();
}

Transform* MapController::GetCurrent() const {
    Tile* t = GetCurrentTile();
    return t ? &t->transform() : nullptr;
}

Tile* MapController::GetCurrentTile() const {
    // SetCurrentTile checks nothing, so an index outside the road is caught here and gives null.
    if (_currentTile < 0 || _currentTile >= static_cast<int>(road.size())) return nullptr;
    return road[static_cast<size_t>(_currentTile)].get();
}

Tile* MapController::GetNextTile() const {
    if (road.empty()) return nullptr;
    const size_t next =
        _currentTile + 1 >= static_cast<int>(road.size()) ? 0 : static_cast<size_t>(_currentTile + 1);
    return road[next].get();
}

std::vector<Tile*> MapController::GetTilesByRadius(Tile* tile, const AffectionRadius* radius) const {
    std::vector<Tile*> tiles;
    TileGrid* grid = TileManager::tilemap.get();
    if (!tile || !radius || !grid) return tiles;
    const Vector2Int cell = grid->WorldToCell(tile->transform().position());
    // A side of 1 returns the tile's own cell without asking the mask.
    if (radius->sizeXY == 1) {
        if (const TileData* d = grid->GetTile(cell))
            if (Tile* t = d->tile.get()) tiles.push_back(t);
        return tiles;
    }
    const int half = radius->sizeXY / 2;
    // The block starts half a side below and left: around (5, 5), side 3 covers 4 to 6 and side 4
    // covers 3 to 6.
    std::vector<const TileData*> block =
        grid->GetTilesBlock(cell - Vector2Int{half, half}, radius->sizeXY, radius->sizeXY);
    radius->MaskOut(block);
    // Entries can be null, so each is tested before use.
    for (const TileData* d : block)
        if (d)
            if (Tile* t = d->tile.get()) tiles.push_back(t);
    return tiles;
}

}  // namespace lw
