/*
 * Moves the building before raising the event, so listeners read the new position; a null tile
 * skips only the move.
 */
#include "build/Build.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "map/Tile.h"

namespace lw {

void Build::Setted(Transform& target) {
    transform().SetPosition(target.position());
    OnSetted.Invoke();
}

void Build::Placed(Tile* tile) {
    if (tile) transform().SetPosition(tile->transform().position());
    OnPlaced.Invoke(tile);
}

void Build::Removed() {
    OnRemoved.Invoke();
}

}  // namespace lw
