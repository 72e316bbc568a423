#pragma once
// One button of the menu's tab bar. Narrow, it shows only its icon; wide (the selected tab) it grows,
// its icon grows and its label fades in. The widths and icon heights are the designer's.

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace lw {

class Button;
class RectTransform;
class Text;

class NavBarButtonUI : public Component {
public:
    Button* btn = nullptr;
    Text* text = nullptr;
    RectTransform* icon = nullptr;
    Vector2 iconHeight{96, 120};          // x: narrow, y: wide
    Vector2 minMaxButtonWidth{220, 420};  // x: narrow, y: wide
    RectTransform* _rect = nullptr;       // its own rectangle, taken at creation when not set

    // Presses the button from code: the same path as a tap.
    void InvokeButton();
    void SetButtonAction(std::function<void()> action);
    // Narrow or widen over `time` seconds; the label fades in over twice that.
    void SetMinWidth(float time);
    void SetMaxWidth(float time);
    // The same end states at once.
    void SetMinWidth();
    void SetMaxWidth();

    void Awake() override;

private:
    void KillTweens();
    void SetLabelAlpha(float a);

    Tween width_, label_, iconSize_;
};

}  // namespace lw
