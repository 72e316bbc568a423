/*
 * Fills the grid once on waking and publishes it through the static tilemap, which becomes null
 * when no grid is found.
 */
#include "map/TileManager.h"

#include "engine/core/GameObject.h"

namespace lw {

void TileManager::Awake() {
    TileGrid* grid = gameObject().GetComponentInChildren<TileGrid>(true);
    tilemap = grid;
    if (!grid) return;
    grid->ClearAllTiles();
    // Children without a Tile are passed over. If two tiles round to the same cell, the later
    // child takes it.
    for (Transform* child : grid->transform().children())
        if (Tile* t = child->GetComponent<Tile>())
            grid->SetTile(grid->WorldToCell(child->position()), TileData{t});
}

}  // namespace lw
