#pragma once
// Clips the children of its object to its rectangle, in drawing and in hit tests. The object's own graphic
// is drawn unless `showMaskGraphic` is off (it takes hits either way).

#include "engine/core/Component.h"

namespace lw {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace lw
