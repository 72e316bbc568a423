#pragma once
// Sizes an element asks of the layout group it sits in; a value below 0 leaves that size to the
// element's other parts (a text's own size, a nested group's size). `ignoreLayout` takes it out of the
// group altogether.

#include "engine/core/Component.h"

namespace lw {

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace lw
