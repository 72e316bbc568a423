#pragma once
// Children in a row or a column, `spacing` apart. With control of the child size the group sets the
// children's sizes from their min / preferred / flexible sizes (spreading extra room by flexibility, or
// to all when forced to expand); without it the children keep their sizes and are only placed.

#include "engine/ui/LayoutGroup.h"

namespace lw {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    void ChildSizes(RectTransform& child, int axis, bool control, bool expand, LayoutSizes& out) const;
    bool vertical_;
};

}  // namespace lw
