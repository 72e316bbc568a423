/*
 * Adds up what the children of a row or column ask for, then shares out the room the group really
 * got. CalculateLayoutInput stores the sums in totals_, and SetLayout compares them with the
 * actual size, so it must run after it for the same axis. Both get a child's sizes from
 * ChildSizes, which keeps their figures in step. Along the line the children share the room;
 * across it each child is sized on its own.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace lw {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool control, bool expand,
                                                 LayoutSizes& out) const {
    if (!control) {
        float own = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        out = {own, own, 0};
    } else {
        out = LayoutUtility::GetSizes(child, axis);
    }
    // Forced expansion only raises the flexibility to 1, so a child that asks for more keeps its
    // larger share.
    if (expand) out.flexible = std::max(out.flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // For a row (vertical_ false) this is true on axis 1; for a column it is true on axis 0.
    bool across = vertical_ ^ (axis == 1);  // this axis runs across the row / column
    LayoutSizes total{pad, pad, 0};
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        LayoutSizes s;
        ChildSizes(*child, axis, control, expand, s);
        if (across) {
            total.min = std::max(s.min + pad, total.min);
            total.preferred = std::max(s.preferred + pad, total.preferred);
            total.flexible = std::max(s.flexible, total.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added a spacing after the last child too. Three children of 50 with spacing 10 and
    // padding 20 sum to 200, so 190 is right.
    if (!across && !children.empty()) total.min -= spacing, total.preferred -= spacing;
    total.preferred = std::max(total.min, total.preferred);
    totals_[axis] = total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    Vector2 rs = rectTransform().size();
    float size = axis == 0 ? rs.x : rs.y;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = AlignmentOnAxis(axis);
    bool across = vertical_ ^ (axis == 1);
    const auto& children = rectChildren();

    if (across) {
        float inner = size - pad;
        for (RectTransform* child : children) {
            LayoutSizes s;
            ChildSizes(*child, axis, control, expand, s);
            // With size 200 and padding 20 the inner room is 180: a child that prefers 120 gets
            // 120, a flexible one gets 180.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                // The child keeps its size and is aligned inside its slot: 50 wide in a slot of
                // 180, centred, it moves by 65.
                SetChildAlongAxis(*child, axis, start + (required - own) * align);
            }
        }
        return;
    }

    LayoutSizes total = totals_[axis];
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    // Room beyond the preferred total goes out by flexibility: 60 left over and a flexible total
    // of 2 give 30 per unit. If nobody is flexible, the whole block is aligned instead; the
    // padding is taken off there because StartOffset adds it again.
    float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - pad);
        else
            flexMultiplier = surplus / total.flexible;
    }
    // Below the preferred total all children shrink towards their minimum by the same fraction:
    // minimum 100, preferred 200 and size 150 give 0.5. Below the minimum it stays 0 and the
    // children run past the edge. Equal totals are skipped to avoid dividing by zero.
    float minMaxLerp = 0;
    if (total.min != total.preferred)
        minMaxLerp = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* child : children) {
        LayoutSizes s;
        ChildSizes(*child, axis, control, expand, s);
        float childSize = Mathf::LerpUnclamped(s.min, s.preferred, minMaxLerp) + s.flexible * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * align);
        }
        pos += childSize + spacing;
    }
}

}  // namespace lw
