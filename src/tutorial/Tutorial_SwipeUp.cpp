/*
 * Plays the swipe-up hint as two endless sequences of equal length, one lifting the hand and one
 * fading it.
 */
#include "tutorial/Tutorial_SwipeUp.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace lw::TutorialUI {

void Tutorial_SwipeUp::Awake() {
    if (hand) rest_ = hand->rectTransform().anchoredPosition();
}

void Tutorial_SwipeUp::Play() {
    if (!hand) return;
    RectTransform& h = hand->rectTransform();
    Image* img = hand;
    Sequence move = Tweens::NewSequence();
    // The jump back to rest opens each loop, when the fade has just reached zero alpha, so the
    // return is not seen as a movement.
    move.AppendCallback([&h, rest = rest_] { h.SetAnchoredPosition(rest); })
        .Append(Tweens::AnchorPos(h, rest_ + Vector2{0, distance}, moveTime).SetEase(Ease::InOutSine))
        .SetLoops(-1)
        .SetLink(&gameObject());
    auto get = [img] { return img->color; };
    auto set = [img](Color c) { img->color = c; };
    Sequence fade = Tweens::NewSequence();
    // Full white is restored on each loop, as the last one ended transparent or was killed
    // partway.
    fade.AppendCallback([img] { img->color = Color::White(); })
        .Append(Tweens::ToColor(get, set, Color(1, 1, 1, 0), moveTime).SetEase(Ease::InQuart))
        .SetLoops(-1)
        .SetLink(&gameObject());
    Keep(move);
    Keep(fade);
}

}  // namespace lw::TutorialUI
