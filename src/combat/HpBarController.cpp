/*
 * Keeps two sliders in step with a Killable's hit points and turns their canvas to the camera.
 * Damage and regeneration both end in SetHpSlider, which reads the Killable afresh, while death
 * hides the canvas. Showing the bar first fills it, and ShowAsItIs then corrects it to the real
 * value.
 */
#include "combat/HpBarController.h"

#include "combat/CombatController.h"
#include "combat/Killable.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"

namespace lw {

void HpBarController::Start() {
    if (!killable) killable = GetComponent<Killable>();
    _cam = Camera::main();
    if (!killable) return;
    // Remembers whose signals were joined, so OnDestroy leaves the right one even if the public
    // field has changed since.
    _subscribed = killable;
    killable->onDamage.Add([this](DamageInfo info) { SetHpSlider(info.damage); }, this);
    killable->onRegen.Add([this](int hp) { SetHpSlider(hp); }, this);
    killable->onDeath.Add([this] { ToggleHpBar(false); }, this);
    if (showInFights) {
        CombatController::onCombatStart.Add([this] { ShowAsItIs(true); }, this);
        CombatController::onCombatEnd.Add([this](CombatResultInfo) { ShowAsItIs(false); }, this);
    }
}

void HpBarController::ShowAsItIs(bool show) {
    ToggleHpBar(show);
    // Must follow ToggleHpBar, which fills both sliders: with 30 of 80 hit points they go to 80,
    // then to 30.
    if (show && killable) SetBoth(static_cast<float>(killable->maxHp()), static_cast<float>(killable->hp));
}

void HpBarController::OnDestroy() {
    _trail.Kill();
    CombatController::onCombatStart.RemoveByKey(this);
    CombatController::onCombatEnd.RemoveByKey(this);
    if (Killable* k = _subscribed.get()) {
        k->onDamage.RemoveByKey(this);
        k->onRegen.RemoveByKey(this);
        k->onDeath.RemoveByKey(this);
    }
}

void HpBarController::LateUpdate() {
    // Unseen, nobody looks at the bar: it need not turn.
    if (RenderSystem::Unseen()) return SetLateUpdating(false);
    if (followCam) FaceCamera();
}

void HpBarController::FaceCamera() {
    Transform* bar = hpCanvas.get();
    if (!bar) return;
    if (!_cam) _cam = Camera::main();
    if (_cam) bar->SetRotation(_cam->transform().rotation());
}

void HpBarController::SetBoth(float max, float value) {
    for (Slider* s : {hpSliderTop, hpSliderBotton}) {
        if (!s) continue;
        s->SetRange(0, max);
        s->SetValue(value);
    }
}

// The amount is ignored, so damage and healing share this path.
void HpBarController::SetHpSlider(int) {
    if (!killable) return;
    const float max = static_cast<float>(killable->maxHp());
    const float hp = static_cast<float>(killable->hp);
    for (Slider* s : {hpSliderTop, hpSliderBotton})
        if (s) s->SetRange(0, max);
    if (hpSliderTop) hpSliderTop->SetValue(hp);
    // A new hit replaces the running trail and starts from the value shown: if the pale bar has
    // reached 85 when hit points drop to 50, it goes on from 85 to 50.
    _trail.Kill();
    if (Slider* bottom = hpSliderBotton) {
        // The trail only shows the eye what was lost; unseen it is where it ends at once.
        if (RenderSystem::Unseen()) return bottom->SetValue(hp);
        _trail = Tweens::To([bottom] { return bottom->value(); }, [bottom](float v) { bottom->SetValue(v); },
                            hp, 0.3f)
                     .SetEase(Ease::InQuint)
                     .SetTarget(bottom);
    }
}

void HpBarController::ToggleHpBar(bool val) {
    Transform* bar = hpCanvas.get();
    if (!bar) return;
    bar->gameObject().SetActive(val);
    if (!val) return;
    FaceCamera();
    // A trail still running would pull the pale slider back down after the refill below.
    _trail.Kill();
    const float max = killable ? static_cast<float>(killable->maxHp()) : 0.0f;
    SetBoth(max, max);
}

void HpBarController::OnSpawned() {
    // A reused enemy must not carry over a trail or a visible bar from its previous life.
    _trail.Kill();
    if (Transform* bar = hpCanvas.get()) bar->gameObject().SetActive(false);
}

}  // namespace lw
