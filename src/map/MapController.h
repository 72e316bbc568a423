#pragma once
// The road of the level in walking order, and a cursor on the hero's tile. The cursor wraps: after the
// last road tile comes the start tile again. Also answers which tiles lie within a building's reach.

#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/core/Object.h"
#include "map/Tile.h"

namespace lw {

struct AffectionRadius;
class Transform;

class MapController : public MonoSingleton<MapController> {
public:
    // Start tile first. Collected from the scene at creation unless the level filled it.
    std::vector<Ref<Tile>> road;

    int CurrentTile() const { return _currentTile; }
    void SetCurrentTile(int index) { _currentTile = index; }

    // Advances the cursor (wrapping after the last tile) and returns the new current tile's transform.
    Transform* GetNext();
    Transform* GetCurrent() const;
    Tile* GetCurrentTile() const;
    // The tile after the current one without moving the cursor: road[0] after the last.
    Tile* GetNextTile() const;

    // The tiles of the square of side radius->sizeXY around `tile` that the radius mask keeps, skipping
    // cells without a tile. With an even side the square reaches one cell less above than below.
    std::vector<Tile*> GetTilesByRadius(Tile* tile, const AffectionRadius* radius) const;
    // The same tiles' slots of exactly type T, in the same order, for the tiles that have one.
    template <class T>
    std::vector<T*> GetTilesByRadius(Tile* tile, const AffectionRadius* radius) const {
        std::vector<T*> slots;
        for (Tile* t : GetTilesByRadius(tile, radius))
            if (T* s = t->GetSlot<T>()) slots.push_back(s);
        return slots;
    }

    // The road again from the scene: the tile of every active SlotRoad below this object, depth first.
    void FindRoad();

    void Awake() override;

private:
    int _currentTile = 0;
};

}  // namespace lw
