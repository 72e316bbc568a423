#pragma once
// A modal pop-up: a dimming, blurring shade over everything below and a panel that rises a little and
// grows from 92% to full size while the shade fades in; hiding plays it back and then switches the
// pop-up's object off. Showing again while it hides takes it back at once, so no quick tap sequence
// leaves an open pop-up switched off. With `unscaledTime` it moves on real time (over a paused game).

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/signal/Signal.h"
#include "engine/tween/Tween.h"

namespace lw {

class Backdrop;
class RectTransform;

class PopupUI : public Component {
public:
    Backdrop* shade = nullptr;
    RectTransform* panel = nullptr;
    float showTime = 0.2f;
    float hideTime = 0.2f;
    float startScale = 0.92f;
    Vector2 rise{0, -60};  // where the panel starts, from its place
    float shadeAlpha = 0.55f;
    bool unscaledTime = false;
    WiredEvent<> onHidden;

    void Show();
    void Hide();
    // Shown at once or hidden at once, without motion.
    void SetShown(bool shown);
    bool shown() const { return shown_; }

    void Awake() override;

private:
    void Kill();
    Vector2 rest_;
    bool shown_ = false;
    bool restTaken_ = false;
    Tween move_, grow_, fade_;
};

}  // namespace lw
