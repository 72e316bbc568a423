#pragma once
// Base of interactive elements (buttons, sliders, input fields): whether it can be used, and how its
// look follows its state. With the colour-tint transition the target graphic's tint fades to the state's
// colour over `colors.fadeDuration` seconds of real time, so paused games still answer presses.

#include "engine/input/PointerHandlers.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace lw {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic the transition tints; the graphic on the same object unless set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable and running.
    bool IsInteractable() const { return interactable_; }
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    // Subclasses that override these call them first.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Shows `state`; the colour tint by default.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);
    static Color StateColor(const ColorBlock& block, SelectionState state);

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace lw
