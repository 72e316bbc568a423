#pragma once
// Marks a tile as part of the road; the map controller collects the road from these.

#include "map/Slot.h"

namespace lw {

class SlotRoad : public Slot {};

}  // namespace lw
