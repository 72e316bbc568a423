#pragma once
// Clips the children of its object to its rectangle, in drawing and in hit tests. The object's own graphic
// is drawn unless `showMaskGraphic` is off (it takes hits either way). With `cullOutside`, whatever lies
// wholly outside the mask is skipped with everything under it, unvisited: a scroll view's long list then
// costs what its visible part costs. That asks that what the mask holds stays inside its parents'
// rectangles (a card's parts inside the card).

#include "engine/core/Component.h"

namespace lw {

class Mask final : public Component {
public:
    bool showMaskGraphic = true;
    bool cullOutside = false;
};

}  // namespace lw
