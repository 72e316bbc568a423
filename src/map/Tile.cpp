/*
 * Collects the object's slots on waking and points each back to this tile; before that, GetSlot
 * finds nothing.
 */
#include "map/Tile.h"

#include "engine/core/GameObject.h"

namespace lw {

void Tile::Awake() {
    slots = gameObject().GetComponents<Slot>();
    for (Slot* s : slots) s->tile = this;
}

}  // namespace lw
