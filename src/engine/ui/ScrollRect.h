#pragma once
// A scroll view: `content` moves inside `viewport` when dragged, keeps moving with inertia after the
// release, and is held inside the view (Clamped), pulled back by a spring (Elastic) or left free
// (Unrestricted). The normalized position runs from 0 (left / bottom) to 1 (right / top).

#include "engine/input/PointerHandlers.h"
#include "engine/signal/Signal.h"
#include "engine/ui/Graphic.h"

namespace lw {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    float elasticity = 0.1f;  // seconds the spring takes, about
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Signal<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() { return NormalizedOn(0); }
    float verticalNormalizedPosition() { return NormalizedOn(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOn(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOn(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    // Moves the content by hand this frame's way (LateUpdate calls it with the real frame time).
    void Step(float dt);

private:
    RectTransform* View() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    float NormalizedOn(int axis);
    void SetNormalizedOn(float value, int axis);

    Rect viewBounds_, contentBounds_;
    Rect prevView_, prevContent_;
    Vector2 prevPosition_;
    Vector2 velocity_;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    bool dragging_ = false;
    bool hasPrev_ = false;
};

}  // namespace lw
