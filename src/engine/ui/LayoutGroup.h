#pragma once
// Base of the layout groups that place the children of their object: padding around them, where the
// block of children sits when it does not fill the rectangle (childAlignment), and the sizes the group
// reports to its own parent. Layout runs for every running group once a frame after LateUpdate, widths
// before heights (a wrapped text's height depends on its width), children's sizes before parents'
// placements; LayoutRebuilder::RebuildAll() runs it at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

namespace lw {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The min, preferred and flexible sizes of an element along an axis (0 = width, 1 = height), from its
// LayoutElement, a text, an image's sprite or a layout group on it.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};
namespace LayoutUtility {
LayoutSizes GetSizes(RectTransform& rect, int axis);
// Sets the size along an axis, keeping the anchors.
void SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size);
}  // namespace LayoutUtility

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Computes the sizes this group asks for along `axis` from its children.
    virtual void CalculateLayoutInput(int axis) = 0;
    // Places the children along `axis` inside its rectangle.
    virtual void SetLayout(int axis) = 0;
    LayoutSizes totals(int axis) const { return totals_[axis]; }

    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;

protected:
    RectTransform& rectTransform() const { return *gameObject().rectTransform(); }
    // The children taking part: active, with a rectangle, not ignoring layout.
    const std::vector<RectTransform*>& rectChildren();
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child by its edge distance from the left (axis 0) or top (axis 1); size < 0 keeps its own.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

    LayoutSizes totals_[2];

private:
    std::vector<RectTransform*> children_;
};

}  // namespace lw
