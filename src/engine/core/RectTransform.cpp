/*
 * Derives each rectangle's local position from its anchors, pivot, size delta and anchored
 * position. PlaceSelf does this for one rectangle, and Relayout repeats it down through child
 * rectangles. Sizes are not stored: rect() asks the parent chain each time. OnLocalPositionSet
 * works backwards, recomputing the anchored position from the local one.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace lw {

static const RectTransform* AsRect(const Transform* t) {
    return RectTransform::Of(t);
}

Vector2 RectTransform::ParentSize() const {
    if (const RectTransform* p = AsRect(parent())) return p->size();
    return {0, 0};
}

Vector2 RectTransform::ParentPivot() const {
    if (const RectTransform* p = AsRect(parent())) return p->pivot();
    return {0.5f, 0.5f};
}

Rect RectTransform::rect() const {
    Vector2 parentSize = ParentSize();
    Vector2 size;
    if (AsRect(parent())) {
        // With anchors 0 and 1, a parent 200 wide and a size delta of -20, the width is 180.
        size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    } else {
        size = (rootSize_.x > 0 || rootSize_.y > 0) ? rootSize_ : sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const {
    Rect r = rect();
    Vector3 origin = localPosition_;
    for (const Transform* p = parent(); p && AsRect(p); p = p->parent()) origin += p->localPosition();
    return {origin.x + r.x, origin.y + r.y, r.width, r.height};
}

Vector2 RectTransform::AnchorPoint() const {
    Vector2 ps = ParentSize();
    // The parent's origin is its pivot, so its lower-left corner lies at minus pivot times size.
    Vector2 parentMin = Vector2::Scale(-ParentPivot(), ps);
    Vector2 anchorRef{Mathf::LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
                      Mathf::LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return parentMin + Vector2::Scale(anchorRef, ps);
}

void RectTransform::OnLocalPositionSet() {
    if (AsRect(parent())) anchoredPosition_ = localPosition_.xy() - AnchorPoint();
}

void RectTransform::PlaceSelf() {
    if (AsRect(parent())) {
        Vector2 p = AnchorPoint() + anchoredPosition_;
        localPosition_ = {p.x, p.y, localPosition_.z};
    }
}

void RectTransform::Relayout() {
    PlaceSelf();
    for (Transform* child : children_)
        if (auto* rc = RectTransform::Of(child)) rc->Relayout();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ = sizeDelta_ - d;
    // Shifting the pivot by this share keeps the upper-right edge still: with pivot 0.5 and d =
    // 10, the size drops by 10 and the position rises by 5.
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(d, Vector2::One() - pivot_);
    Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ = sizeDelta_ + d;
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(d, pivot_);
    Relayout();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Margins 10 left and 30 right in a parent 200 wide give width 160; with pivot 0.5 the
    // anchored x is -10, so it spans 10 to 170.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The pivot sits `pivot` of the way between the inset edges.
    anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y};
    Relayout();
}

}  // namespace lw
