/*
 * Switches a tab button between its narrow and wide looks by driving three things together: its
 * own width, the icon's height and the label's alpha. Each look has a timed form that tweens and
 * an instant form that writes the end values. Both forms kill the stored tweens first, so an older
 * change can't pull the button back.
 */
#include "ui/NavBarButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace lw {

void NavBarButtonUI::Awake() {
    if (!_rect) _rect = gameObject().rectTransform();
}

void NavBarButtonUI::InvokeButton() {
    if (btn) btn->Press();
}

void NavBarButtonUI::SetButtonAction(std::function<void()> action) {
    if (btn) btn->onClick.Add(std::move(action), this);
}

void NavBarButtonUI::KillTweens() {
    width_.Kill();
    label_.Kill();
    iconSize_.Kill();
}

void NavBarButtonUI::SetLabelAlpha(float a) {
    if (text) text->color.a = a;
}

void NavBarButtonUI::SetMinWidth(float time) {
    KillTweens();
    if (_rect) width_ = Tweens::SizeDeltaX(*_rect, minMaxButtonWidth.x, time).SetTarget(this);
    // The lambdas copy the label pointer, so they read and write the label without going through
    // this button.
    if (Text* t = text)
        label_ =
            Tweens::ToAlpha([t] { return t->color; }, [t](Color c) { t->color = c; }, 0, time).SetTarget(t);
    if (icon) iconSize_ = Tweens::SizeDeltaY(*icon, iconHeight.x, time).SetTarget(this);
}

void NavBarButtonUI::SetMaxWidth(float time) {
    KillTweens();
    if (_rect) width_ = Tweens::SizeDeltaX(*_rect, minMaxButtonWidth.y, time).SetTarget(this);
    if (Text* t = text)
        label_ = Tweens::ToAlpha([t] { return t->color; }, [t](Color c) { t->color = c; }, 1, 2 * time)
                     .SetTarget(t);
    if (icon) iconSize_ = Tweens::SizeDeltaY(*icon, iconHeight.y, time).SetTarget(this);
}

void NavBarButtonUI::SetMinWidth() {
    KillTweens();
    // The size is set as a pair, so the height is read back and only the width changes; the icon
    // below does the reverse.
    if (_rect) _rect->SetSizeDelta({minMaxButtonWidth.x, _rect->sizeDelta().y});
    SetLabelAlpha(0);
    if (icon) icon->SetSizeDelta({icon->sizeDelta().x, iconHeight.x});
}

void NavBarButtonUI::SetMaxWidth() {
    KillTweens();
    if (_rect) _rect->SetSizeDelta({minMaxButtonWidth.y, _rect->sizeDelta().y});
    SetLabelAlpha(1);
    if (icon) icon->SetSizeDelta({icon->sizeDelta().x, iconHeight.y});
}

}  // namespace lw
