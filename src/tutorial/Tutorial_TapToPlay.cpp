/*
 * Plays the tap hint as two endless sequences, one for the ring's alpha and one for the hand's
 * scale; either part may be left unset.
 */
#include "tutorial/Tutorial_TapToPlay.h"

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace lw::TutorialUI {

void Tutorial_TapToPlay::Play() {
    if (circle) {
        Image* img = circle;
        // A killed sequence may have left the ring half faded, so it starts again from full white.
        img->color = Color::White();
        auto get = [img] { return img->color; };
        auto set = [img](Color c) { img->color = c; };
        Sequence ring = Tweens::NewSequence();
        ring.Append(Tweens::ToColor(get, set, Color(1, 1, 1, 0), moveTime).SetEase(Ease::OutSine))
            .Append(Tweens::ToColor(get, set, Color::White(), moveTime).SetEase(Ease::InCubic))
            .SetLoops(-1)
            .SetLink(&gameObject());
        Keep(ring);
    }
    if (hand) {
        hand->SetLocalScale(Vector3::One());
        Sequence press = Tweens::NewSequence();
        // Both sequences last two moveTime, 1 second by default, so the ring is faintest when the
        // hand is smallest.
        press.Append(Tweens::Scale(*hand, 0.9f, moveTime).SetEase(Ease::OutSine))
            .Append(Tweens::Scale(*hand, 1.0f, moveTime).SetEase(Ease::InSine))
            .SetLoops(-1)
            .SetLink(&gameObject());
        Keep(press);
    }
}

}  // namespace lw::TutorialUI
