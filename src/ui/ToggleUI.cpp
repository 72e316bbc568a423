/*
 * Records the shown look once in Awake, then moves between it and a hidden look of zero alpha,
 * offset position and zero scale. HideAtOnce and ShowAtOnce jump there, while PlayIn and ToggleOff
 * tween there. All of them kill the running tweens first, so two animations never compete for the
 * same property.
 */
#include "ui/ToggleUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "util/InvokeExtensions.h"
#include "util/ObjectExtensions.h"

namespace lw {

void ToggleUI::Awake() {
    if (!hasAnimation()) return;
    std::vector<Graphic*> found;
    Graphic::CollectInChildren(gameObject(), found);
    for (Graphic* g : found) {
        _graphics.emplace_back(g);
        // Stays index for index with _graphics; the original alpha is restored from here after a
        // hide.
        if (animateAlpha) _graphicsColors.push_back(g->color);
    }
    if (animatePosition) {
        toggleOnPos = transform().localPosition();
        // Turns the designer's offset into an absolute position: shown at x 10 with offset -200
        // hides at x -190. Running this twice would add the shown position again.
        toggleOffPos = toggleOnPos + toggleOffPos;
    }
    if (animateSize) toggleOnScale = transform().localScale();
    if (isManual()) {
        if (setOnAwake == OnAwakeMode::On) ShowAtOnce();
        if (setOnAwake == OnAwakeMode::Off) HideAtOnce();
    }
}

void ToggleUI::OnEnable() {
    if (activationType != ActivationType::Enable) return;
    // Starts from the hidden look, because the tweens in PlayIn run from whatever values are
    // current.
    HideAtOnce();
    ToggleOn(false);
}

void ToggleUI::KillTweens() {
    for (Tween& t : tweens_) t.Kill();
    tweens_.clear();
}

void ToggleUI::HideAtOnce() {
    KillTweens();
    if (animateAlpha)
        for (size_t i = 0; i < _graphics.size(); ++i)
            if (Graphic* g = _graphics[i].get()) {
                Color c = _graphicsColors[i];
                c.a = 0;
                g->color = c;
            }
    if (animatePosition) transform().SetLocalPosition(toggleOffPos);
    if (animateSize) transform().SetLocalScale(Vector3::Zero());
}

void ToggleUI::ShowAtOnce() {
    KillTweens();
    if (animateAlpha)
        for (size_t i = 0; i < _graphics.size(); ++i)
            if (Graphic* g = _graphics[i].get()) g->color = _graphicsColors[i];
    if (animatePosition) transform().SetLocalPosition(toggleOnPos);
    if (animateSize) transform().SetLocalScale(toggleOnScale);
}

void ToggleUI::PlayIn() {
    gameObject().SetActive(true);
    // Comes after the activation, which can run OnEnable and so start tweens of its own.
    KillTweens();
    if (animateAlpha)
        for (size_t i = 0; i < _graphics.size(); ++i)
            if (Graphic* g = _graphics[i].get())
                tweens_.push_back(Tweens::ToColor([g] { return g->color; }, [g](Color c) { g->color = c; },
                                                  _graphicsColors[i], animationTimeToIn)
                                      .SetEase(easeToOn)
                                      .SetTarget(g));
    if (animatePosition)
        tweens_.push_back(Tweens::LocalMove(transform(), toggleOnPos, animationTimeToIn).SetEase(easeToOn));
    if (animateSize)
        tweens_.push_back(Tweens::Scale(transform(), toggleOnScale, animationTimeToIn).SetEase(easeToOn));
}

void ToggleUI::ToggleOn(bool) {
    if (delay > 0)
        InvokeExtensions::Invoke(this, delay, [this] { PlayIn(); });
    else
        PlayIn();
}

void ToggleUI::ToggleOff(bool autoDisable) {
    // Values stay where the stopped tweens left them, so a hide during a show continues from the
    // half-shown look.
    KillTweens();
    if (animateAlpha)
        for (const Ref<Graphic>& ref : _graphics)
            if (Graphic* g = ref.get())
                tweens_.push_back(Tweens::ToAlpha([g] { return g->color; }, [g](Color c) { g->color = c; }, 0,
                                                  animationTimeToOut)
                                      .SetEase(easeToOff)
                                      .SetTarget(g));
    if (animatePosition)
        tweens_.push_back(
            Tweens::LocalMove(transform(), toggleOffPos, animationTimeToOut).SetEase(easeToOff));
    if (animateSize)
        tweens_.push_back(Tweens::Scale(transform(), Vector3::Zero(), animationTimeToOut).SetEase(easeToOff));
    // Waits as long as the hide animation, so the object is not switched off before it has played.
    if (autoDisable) ObjectExtensions::SetInactive(&gameObject(), animationTimeToOut);
}

void ToggleUI::Toggle() {
    bool wasOn = _isOn;
    _isOn = !_isOn;
    if (wasOn)
        ToggleOff(false);
    else
        ToggleOn(false);
}

}  // namespace lw
