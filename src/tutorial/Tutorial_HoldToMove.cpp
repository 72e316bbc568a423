/*
 * Plays the hold-and-drag hint as one endless sequence around the rest position read in Awake.
 */
#include "tutorial/Tutorial_HoldToMove.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace lw::TutorialUI {

void Tutorial_HoldToMove::Awake() {
    if (hand) rest_ = hand->anchoredPosition();
}

void Tutorial_HoldToMove::Play() {
    if (!hand) return;
    RectTransform& h = *hand;
    // A killed sequence leaves the hand where it stood, so scale and position are reset first.
    h.SetLocalScale(Vector3::One());
    h.SetAnchoredPosition(rest_);
    Sequence s = Tweens::NewSequence();
    // The middle drag covers twice the distance in twice the time. With the defaults a round takes
    // 0.25 + 0.8 + 1.6 + 0.8 + 0.25 + 0.6 = 4.3 seconds.
    s.Append(Tweens::Scale(h, 0.8f, pressTime))
        .Append(Tweens::AnchorPos(h, rest_ + Vector2{halfDistance, 0}, moveTime / 2).SetEase(Ease::InOutSine))
        .Append(Tweens::AnchorPos(h, rest_ - Vector2{halfDistance, 0}, moveTime).SetEase(Ease::InOutSine))
        .Append(Tweens::AnchorPos(h, rest_, moveTime / 2).SetEase(Ease::InOutSine))
        .Append(Tweens::Scale(h, 1.0f, pressTime))
        .AppendInterval(interval)
        .SetLoops(-1)
        .SetLink(&gameObject());
    Keep(s);
}

}  // namespace lw::TutorialUI
