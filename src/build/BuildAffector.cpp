/*
 * Lends a building's effects to the ground around a tile and remembers each slot for taking them
 * back.
 */
#include "build/BuildAffector.h"

#include "build/SlotAffected.h"
#include "map/MapController.h"

namespace lw {

void BuildAffector::SetEffects(Tile* tile) {
    if (effects.empty() || !radius) return;
    MapController* map = MapController::inst();
    if (!map) return;
    for (SlotAffected* slot : map->GetTilesByRadius<SlotAffected>(tile, radius)) {
        controlledAffected.emplace_back(slot);
        slot->AddEffectData(effects);
    }
}

void BuildAffector::RemoveSpawners() {
    // Slots destroyed since then are skipped; effects must still hold what was given, as it is
    // read again here.
    for (const Ref<SlotAffected>& ref : controlledAffected)
        if (SlotAffected* slot = ref.get()) slot->RemoveEffectData(effects);
    controlledAffected.clear();
}

}  // namespace lw
