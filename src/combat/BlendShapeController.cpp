/*
 * Runs one weight up and down in an endless tween and turns it into the icon's colour or the
 * token's squash. OnSpawned resets the look and schedules Begin, which builds the loop;
 * StopAnimation kills it and leaves the weight at 100 until the next spawn.
 */
#include "combat/BlendShapeController.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "engine/tween/Tweens.h"
#include "util/InvokeExtensions.h"
#include "util/Random.h"

namespace lw {

void BlendShapeController::SetWeight(float weight) {
    _weight = weight;
    if (!rend) return;
    const float t = Mathf::Clamp01(weight / 100);
    if (index == 0) {
        // The open colour is read once, before the first darkening; read later, it could be a
        // half-closed one.
        if (!_openKnown) {
            _openColor = rend->iconColor;
            _openKnown = true;
        }
        rend->iconColor = Color::Lerp(_openColor, closedColor, t);
    } else if (index == 1) {
        // With stretch 0.06, weight 50 gives a width of 0.985 and a height of 1.03.
        rend->squash = {1 - stretch * t / 2, 1 + stretch * t};
    }
}

void BlendShapeController::OnSpawned() {
    _seq.Kill();
    SetWeight(0);
    // The delay is drawn even unseen, where nothing blinks, so the game's random numbers run the same.
    const float wait = Random::Range(delay.x, delay.y);
    if (RenderSystem::Unseen()) return;
    InvokeExtensions::Invoke(this, wait, [this] { Begin(); });
}

void BlendShapeController::Begin() {
    _seq.Kill();
    auto get = [this] { return _weight; };
    auto set = [this](float w) { SetWeight(w); };
    _seq = Tweens::NewSequence();
    _seq.Append(Tweens::To(get, set, 100.0f, durationIn).SetEase(easeIn))
        .AppendInterval(waitIn)
        .Append(Tweens::To(get, set, 0.0f, durationOut).SetEase(easeOut))
        .AppendInterval(waitOut)
        .SetLoops(-1)
        .SetTarget(this);
}

void BlendShapeController::StopAnimation() {
    _seq.Kill();
    SetWeight(100);
}

}  // namespace lw
