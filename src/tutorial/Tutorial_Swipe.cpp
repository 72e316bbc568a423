/*
 * Plays the swipe hint as two endless sequences side by side, one moving the hand and one fading
 * it, which keep step because both are built from the same flick time.
 */
#include "tutorial/Tutorial_Swipe.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace lw::TutorialUI {

void Tutorial_Swipe::Awake() {
    // Read once, before a tween moves the hand, so that a replay does not start from a
    // half-finished flick.
    if (hand) rest_ = hand->rectTransform().anchoredPosition();
}

void Tutorial_Swipe::Play() {
    if (!hand) return;
    RectTransform& h = hand->rectTransform();
    Image* img = hand;
    const float d = moveTime / 2;
    Sequence move = Tweens::NewSequence();
    move.AppendCallback([&h, rest = rest_] { h.SetAnchoredPosition(rest); })
        .Append(Tweens::AnchorPos(h, rest_ + Vector2{halfDistance, 0}, d).SetEase(Ease::InOutSine))
        .AppendCallback([&h, rest = rest_] { h.SetAnchoredPosition(rest); })
        .Append(Tweens::AnchorPos(h, rest_ - Vector2{halfDistance, 0}, d).SetEase(Ease::InOutSine))
        .SetLoops(-1)
        .SetLink(&gameObject());
    auto get = [img] { return img->color; };
    auto set = [img](Color c) { img->color = c; };
    Sequence fade = Tweens::NewSequence();
    // The fade loop holds one flick and the move loop two: at moveTime 1.2 the fade restarts every
    // 0.6 seconds, just as the hand jumps back to rest.
    fade.AppendCallback([img] { img->color = Color::White(); })
        .Append(Tweens::ToColor(get, set, Color(1, 1, 1, 0), d).SetEase(Ease::InQuart))
        .SetLoops(-1)
        .SetLink(&gameObject());
    Keep(move);
    Keep(fade);
}

}  // namespace lw::TutorialUI
