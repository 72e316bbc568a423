/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and handle
 * rectangles. Changes go through Set, which clamps, stores, redraws and, if asked, notifies.
 * Pointer input takes the same path: UpdateDrag turns a position into a fraction of the track, and
 * SetNormalizedValue maps that onto the range.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace lw {

float Slider::Clamp(float v) const {
    // The range may run backwards (10 to 0), so its ends are sorted before clamping.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // An unchanged value is redrawn without a signal, because the range may have changed around
    // it.
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so the slider shows its start.
    if (minValue == maxValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(minValue, maxValue, t));
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    // Fits the old value into the new range: 8 becomes 5 in 0..5 and is notified, while 4 stays
    // and is only redrawn.
    Set(value_, true);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    // `v` is a copy, so the corner passed in stays unchanged.
    auto on = [axis](Vector2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // At a quarter, a forward fill spans 0 to 0.25 and a reversed one 0.75 to 1, with the
        // handle at 0.75.
        if (reverse)
            lo = on(lo, 1 - t);
        else
            hi = on(hi, t);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1 - t : t;
        // Equal anchors along the axis pin the handle to a point; across it they span the whole
        // parent.
        handle->SetAnchors(on({0, 0}, at), on({1, 1}, at));
    }
}

void Slider::UpdateDrag(Vector2 p) {
    RectTransform* area = nullptr;
    // The anchors are fractions of the parent's rectangle, so the pointer is measured against that
    // same rectangle; the slider's own serves as the last resort.
    if (handleRect && handleRect->parent()) area = RectTransform::Of(handleRect->parent());
    if (!area && fillRect && fillRect->parent()) area = RectTransform::Of(fillRect->parent());
    if (!area) area = gameObject().rectTransform();
    Rect r = Canvas::PixelRect(*area);
    float t;
    switch (direction) {
        case Direction::LeftToRight:
            t = r.width > 0 ? (p.x - r.x) / r.width : 0;
            break;
        case Direction::RightToLeft:
            t = r.width > 0 ? (r.x + r.width - p.x) / r.width : 0;
            break;
        case Direction::BottomToTop:
            // Pixel Y runs downwards, so the distance is taken from the lower edge: top 100,
            // height 200 and a pointer at 250 give (300 - 250) / 200 = 0.25.
            t = r.height > 0 ? (r.y + r.height - p.y) / r.height : 0;
            break;
        default:
            t = r.height > 0 ? (p.y - r.y) / r.height : 0;
            break;
    }
    // A pointer dragged past either end holds the slider at that end.
    SetNormalizedValue(Mathf::Clamp01(t));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // A press alone already moves the value to the pointer, before any drag.
    if (IsInteractable()) UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // The handle follows the finger from the first pixel: no drag threshold for a slider.
    e.useDragThreshold = false;
}

}  // namespace lw
