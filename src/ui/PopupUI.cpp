/*
 * Moves a panel and its shade in and out, switching the object on before showing and off after
 * hiding. Show and Hide start tweens kept in three handles; SetShown writes the end state
 * directly. Each kills the handles first, which also drops a pending hide's callback, so it can't
 * switch off a pop-up that was just shown again.
 */
#include "ui/PopupUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Backdrop.h"

namespace lw {

void PopupUI::Awake() {
    // Taken once: read again in the middle of a motion, the position would be off and the resting
    // place would drift.
    if (panel && !restTaken_) {
        rest_ = panel->anchoredPosition();
        restTaken_ = true;
    }
}

void PopupUI::Kill() {
    move_.Kill();
    grow_.Kill();
    fade_.Kill();
}

void PopupUI::SetShown(bool shown) {
    Kill();
    Awake();
    shown_ = shown;
    if (panel) {
        panel->SetAnchoredPosition(rest_);
        panel->SetLocalScale(Vector3::One());
    }
    if (shade) shade->color.a = shadeAlpha;
    gameObject().SetActive(shown);
}

void PopupUI::Show() {
    Kill();
    shown_ = true;
    gameObject().SetActive(true);
    Awake();
    if (panel) {
        panel->SetAnchoredPosition(rest_ + rise);
        panel->SetLocalScale(Vector3::One() * startScale);
        move_ = Tweens::AnchorPos(*panel, rest_, showTime).SetEase(Ease::OutQuad).SetUpdate(unscaledTime);
        grow_ = Tweens::Scale(*panel, 1.0f, showTime).SetEase(Ease::OutQuad).SetUpdate(unscaledTime);
    }
    if (Backdrop* s = shade) {
        s->color.a = 0;
        fade_ =
            Tweens::ToAlpha([s] { return s->color; }, [s](Color c) { s->color = c; }, shadeAlpha, showTime)
                .SetUpdate(unscaledTime)
                .SetTarget(s);
    }
}

void PopupUI::Hide() {
    if (!shown_) return;
    Kill();
    shown_ = false;
    if (!gameObject().activeInHierarchy() || hideTime <= 0) {
        SetShown(false);
        onHidden.Invoke();
        return;
    }
    if (panel) {
        move_ =
            Tweens::AnchorPos(*panel, rest_ + rise, hideTime).SetEase(Ease::OutQuad).SetUpdate(unscaledTime);
        grow_ = Tweens::Scale(*panel, startScale, hideTime).SetEase(Ease::OutQuad).SetUpdate(unscaledTime);
    }
    // This tween carries the switch-off in its completion. Without a shade an empty one of the
    // same length stands in, so the object still goes off and onHidden still fires.
    Tween fade;
    if (Backdrop* s = shade)
        fade = Tweens::ToAlpha([s] { return s->color; }, [s](Color c) { s->color = c; }, 0, hideTime)
                   .SetTarget(s);
    else
        fade = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, hideTime).SetTarget(this);
    fade_ = fade.SetUpdate(unscaledTime).OnComplete([this] {
        gameObject().SetActive(false);
        onHidden.Invoke();
    });
}

}  // namespace lw
