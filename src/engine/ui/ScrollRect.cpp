/*
 * Moves the content by its anchored position and checks the result against rectangles in canvas
 * space. UpdateBounds caches the view and content rectangles, and CalculateOffset derives from
 * them the correction that brings the content back to the view's edges. Dragging places the
 * content from the positions stored at the drag's start. Step, run from LateUpdate, applies
 * spring, glide and clamping when no drag is on, measures the speed during one, and then reports
 * changes. The cached bounds must be refreshed after each move, or the next correction starts from
 * an old place.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace lw {

namespace {
float& On(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float On(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Min(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float Size(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}
float Max(const Rect& r, int axis) {
    return Min(r, axis) + Size(r, axis);
}

// Resistance of an elastic view pulled beyond its edge.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view would divide by zero below.
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.0f : 1.0f;
    // The result grows ever more slowly and stays below the view size: with a view of 100, a pull
    // of 100 gives 100 * (1 - 1 / 1.55), about 35.5. The sign follows the pull.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * s;
}

// A critically damped spring step that works for varying frame times; `e` approximates exp(-x).
// `velocity` carries the motion between calls, so the caller has to keep it. `dt` must be above
// zero, since the overshoot branch divides by it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target lands on it with zero velocity, so the spring doesn't
    // swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.get() : gameObject().rectTransform();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    viewBounds_ = view ? view->CanvasRect() : Rect{};
    if (!content) {
        contentBounds_ = {};
        return;
    }
    contentBounds_ = content->CanvasRect();
    // A content smaller than the view behaves as if it filled the view, placed by its pivot.
    Vector2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Size(viewBounds_, axis) - Size(contentBounds_, axis);
        if (excess <= 0) continue;
        // The pivot decides how the spare room is shared out. With a view from 0 to 100 and
        // content 40 wide at 30, a pivot of 0.5 shifts the start by 30, giving exactly 0 to 100
        // and no correction. Without this, both edges of short content would lie inside the view
        // and no position would satisfy them.
        float shift = excess * On(pivot, axis);
        if (axis == 0)
            contentBounds_.x -= shift, contentBounds_.width = viewBounds_.width;
        else
            contentBounds_.y -= shift, contentBounds_.height = viewBounds_.height;
    }
}

// `delta` is a move not yet made; the result is what to add to it. Locked axes and unrestricted
// movement give zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float lo = Min(contentBounds_, axis) + On(delta, axis);
        float hi = Max(contentBounds_, axis) + On(delta, axis);
        float toMax = Max(viewBounds_, axis) - hi;  // > 0: the content's far edge is inside the view
        float toMin = Min(viewBounds_, axis) - lo;  // < 0: the content's near edge is inside the view
        // With a view from 0 to 100, content from 10 to 210 gives -10, and content from -150 to 90
        // gives 10. The small tolerance keeps rounding noise from counting as an overrun.
        if (toMin < -0.001f)
            On(offset, axis) = toMin;
        else if (toMax > 0.001f)
            On(offset, axis) = toMax;
    }
    return offset;
}

// Needs `content` to be set. Locked axes keep their present coordinate, whatever the caller
// computed for them.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    Vector2 now = content->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    content->SetAnchoredPosition(p);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    UpdateBounds();
    pointerStart_ = {e.position.x, -e.position.y};  // canvas pixels are Y down, rectangles Y up
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content || !isActiveAndEnabled()) return;
    UpdateBounds();
    Vector2 pointer{e.position.x, -e.position.y};
    // Measured from the drag's start, not added up per event, so a clamped view pulled 50 past its
    // edge moves again only once the pointer has come back those 50.
    Vector2 position = contentStart_ + (pointer - pointerStart_);
    // The bounds describe the content where it is now, so the wanted position is passed as a
    // difference from it.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The position is at the edge by now; the elastic view gives back part of the pull. An offset
    // of -100 on a view 100 wide leaves the content about 35.5 beyond the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    // A drag cut off by disabling must not resume: OnDrag ignores events until the next
    // OnBeginDrag.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    // Unscaled time keeps the view moving while game time is slowed or paused.
    Step(Time::unscaledDeltaTime());
}

void ScrollRect::Step(float dt) {
    if (!content) return;
    UpdateBounds();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && On(offset, axis) != 0) {
                float speed = On(velocity_, axis);
                float now = On(content->anchoredPosition(), axis);
                On(position, axis) = SmoothDamp(now, now + On(offset, axis), speed, elasticity, dt);
                // Dropping speeds below 1 unit per second ends the long tail of the motion.
                if (std::fabs(speed) < 1) speed = 0;
                On(velocity_, axis) = speed;
            } else if (inertia) {
                // Raising the rate to `dt` makes the decay independent of the frame rate: at
                // 0.135, a speed of 1000 falls to about 367 after half a second and 135 after a
                // full one, however many steps that took.
                On(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(On(velocity_, axis)) < 1) On(velocity_, axis) = 0;
                On(position, axis) += On(velocity_, axis) * dt;
            } else {
                On(velocity_, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
            // Running into the edge ends the glide.
            if (offset.x != 0) velocity_.x = 0;
            if (offset.y != 0) velocity_.y = 0;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Has to run before `prevPosition_` is overwritten below. Blending by dt * 10 (0.2 at 0.02
        // seconds) evens out jerky pointer input, and the result is the speed of the glide after
        // release.
        Vector2 v = (content->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
    }
    Vector2 pos = content->anchoredPosition();
    if (!hasPrev_ || !(viewBounds_ == prevView_) || !(contentBounds_ == prevContent_) ||
        pos != prevPosition_) {
        // The first step only records the state, so nothing is reported for the initial layout.
        // Later the new state is stored before the signal fires, so a listener that moves the
        // content is noticed in the next step.
        bool report = hasPrev_;
        prevView_ = viewBounds_, prevContent_ = contentBounds_, prevPosition_ = pos, hasPrev_ = true;
        if (report) onValueChanged.Invoke(normalizedPosition());
    }
}

float ScrollRect::NormalizedOn(int axis) {
    UpdateBounds();
    float contentSize = Size(contentBounds_, axis), viewSize = Size(viewBounds_, axis);
    // Content that fits leaves no range to divide by, so the answer is just one end or the other.
    if (contentSize <= viewSize) return Min(viewBounds_, axis) > Min(contentBounds_, axis) ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, 50 of the 200 hidden units lie before
    // the view, which gives 0.25.
    return (Min(viewBounds_, axis) - Min(contentBounds_, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOn(float value, int axis) {
    if (!content) return;
    UpdateBounds();
    float hidden = Size(contentBounds_, axis) - Size(viewBounds_, axis);
    // The inverse of NormalizedOn: 0.25 with 200 hidden puts the content's start 50 before the
    // view's. `value` is not limited to 0..1 here.
    float wantedMin = Min(viewBounds_, axis) - value * hidden;
    float shift = wantedMin - Min(contentBounds_, axis);
    if (std::fabs(shift) <= 0.01f) return;
    Vector2 p = content->anchoredPosition();
    On(p, axis) += shift;
    // Set directly, so code can scroll an axis that is locked for dragging. The signal follows
    // from the next Step, not from here.
    content->SetAnchoredPosition(p);
    On(velocity_, axis) = 0;
    UpdateBounds();
}

Vector2 ScrollRect::normalizedPosition() {
    return {NormalizedOn(0), NormalizedOn(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedOn(p.x, 0);
    SetNormalizedOn(p.y, 1);
}

}  // namespace lw
