#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle and a handle, and set by pressing
// or dragging along it when interactable. Hit-point bars use it without interaction.

#include "engine/signal/Signal.h"
#include "engine/ui/Selectable.h"

namespace lw {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;    // stretched from the start to the value
    Ref<RectTransform> handleRect;  // placed at the value
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Signal<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Limits change: the value is clamped again (and reported if it moved).
    void SetRange(float min, float max);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vector2 canvasPixels);

    float value_ = 0;
};

}  // namespace lw
