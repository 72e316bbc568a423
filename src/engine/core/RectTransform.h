#pragma once
// The transform of an interface element: a rectangle placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), a size delta and an anchored position, the
// usual model of retained interface layouts. Units are reference-canvas pixels, Y up.
//
// The rectangle's position is kept in localPosition (the pivot point in the parent's space), so world
// positions, hit tests and tweens of the position work as for any transform.

#include "engine/core/Transform.h"

namespace lw {

class RectTransform final : public Transform {
public:
    RectTransform() { isRect_ = true; }
    // The transform as an interface rectangle, or null when it is a plain one.
    static RectTransform* Of(Transform* t) {
        return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    // Setting what a rectangle already has changes nothing (layouts set every child's rectangle every
    // frame); a new anchored position moves the rectangle alone, as its children hang on its size and
    // pivot only.
    void SetAnchorMin(Vector2 v) {
        if (v != anchorMin_) anchorMin_ = v, Relayout();
    }
    void SetAnchorMax(Vector2 v) {
        if (v != anchorMax_) anchorMax_ = v, Relayout();
    }
    void SetAnchors(Vector2 min, Vector2 max) {
        if (min != anchorMin_ || max != anchorMax_) anchorMin_ = min, anchorMax_ = max, Relayout();
    }
    void SetPivot(Vector2 v) {
        if (v != pivot_) pivot_ = v, Relayout();
    }
    void SetSizeDelta(Vector2 v) {
        if (v != sizeDelta_) sizeDelta_ = v, Relayout();
    }
    void SetAnchoredPosition(Vector2 v) {
        if (v != anchoredPosition_) anchoredPosition_ = v, PlaceSelf();
    }

    // Edges relative to the anchor box: lower-left and upper-right.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const {
        return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretches to fill the parent with the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in its own space: the pivot is at (0, 0).
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // The rectangle in canvas space (the space of the root rectangle, usually the canvas).
    Rect CanvasRect() const;

    // Sets the size of a root rectangle directly (a canvas): it has no parent rectangle to anchor to.
    void SetRootSize(Vector2 size) { rootSize_ = size, Relayout(); }

    void OnParentChanged() override { Relayout(); }
    void OnLocalPositionSet() override;

private:
    void Relayout();
    // Its own position in the parent from its anchored position, without its children.
    void PlaceSelf();
    // Where the pivot sits in the parent's space with a zero anchored position.
    Vector2 AnchorPoint() const;
    Vector2 ParentSize() const;
    Vector2 ParentPivot() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{};
    Vector2 rootSize_{0, 0};
};

}  // namespace lw
