#pragma once
// Children side by side, left to right.

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace lw {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace lw
