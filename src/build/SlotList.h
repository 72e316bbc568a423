#pragma once
// The build slots of one place type; the building system keeps one list per type, in enum order.

#include <vector>

#include "build/BuildPlaceType.h"
#include "build/SlotBuild.h"
#include "engine/core/Object.h"

namespace lw {

struct SlotList {
    BuildPlaceType placeType = BuildPlaceType::Road;
    std::vector<Ref<SlotBuild>> buildSlots;
};

}  // namespace lw
