/*
 * Shows one fuse warning at a time: the three named warnings pass their text to Warn, which sets
 * the line, restarts the backing's fade and replays the text animation.
 */
#include "powers/FuseTextController.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/TextAnimator.h"

namespace lw {

void FuseTextController::WrongPower() {
    Warn(wrongPowerText);
}

void FuseTextController::WrongRareness() {
    Warn(wrongRarenessText);
}

void FuseTextController::TopRareness() {
    Warn(topRarenessText);
}

void FuseTextController::Warn(const std::string& message) {
    if (text) {
        text->SetText(message);
        text->gameObject().SetActive(true);
    }
    // Ends the earlier fade first, since its last callback would otherwise hide the backing in the
    // middle of the new warning.
    seq_.Kill();
    if (bg) {
        Image* back = bg;
        back->color.a = 0;
        back->gameObject().SetActive(true);
        auto fade = [back](float to, float time) {
            return Tweens::ToAlpha([back] { return back->color; }, [back](Color c) { back->color = c; }, to,
                                   time);
        };
        // With the default times the backing takes 0.2 + 1.2 + 0.2 = 1.6 seconds from start to
        // hidden.
        seq_ = Tweens::NewSequence();
        seq_.Append(fade(alpha, showTime))
            .AppendInterval(waitTime)
            .Append(fade(0, showTime))
            .AppendCallback([back] { back->gameObject().SetActive(false); })
            .SetTarget(back);
    }
    if (anim) {
        anim->StopAnimation();
        anim->Animate();
    }
}

}  // namespace lw
