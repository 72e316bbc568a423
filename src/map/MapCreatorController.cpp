/*
 * Turns `index` into one draft on waking and hands it to the map creator, or does nothing without
 * one.
 */
#include "map/MapCreatorController.h"

#include "map/MapCreator.h"
#include "util/Extensions.h"

namespace lw {

void MapCreatorController::Awake() {
    if (!mapCreator) return;
    if (index >= 0 && index < static_cast<int>(drafts.size()))
        mapCreator->Generate(drafts[static_cast<size_t>(index)]);
    else
        mapCreator->Generate(Extensions::GetRandom(drafts));
}

}  // namespace lw
