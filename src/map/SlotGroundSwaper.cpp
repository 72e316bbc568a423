/*
 * Copies the colours and decoration of the occupied look into the ground's renderer; without
 * either of them the ground stays unchanged.
 */
#include "map/SlotGroundSwaper.h"

#include "engine/render/IsoTileRenderer.h"

namespace lw {

void SlotGroundSwaper::OnSetBuild() {
    if (!mesh || !occupiedMesh) return;
    mesh->topColor = occupiedMesh->topColor;
    mesh->sideColor = occupiedMesh->sideColor;
    mesh->decoration = occupiedMesh->decoration;
}

}  // namespace lw
