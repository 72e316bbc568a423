#pragma once
// Children one below the other, top to bottom.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace lw {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace lw
