/*
 * Holds the tint that is multiplied into the colour and moves it over time with one routine per
 * graphic. CrossFadeAlpha goes through CrossFadeColor, which stops the running fade and then
 * either writes the tint at once or starts FadeTint. The handle stays in fade_ so that a later
 * fade or OnDisable can stop the routine.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace lw {

namespace {
Routine FadeTint(Graphic* g, Color from, Color to, float duration, bool unscaled) {
    float t = 0;
    while (t < duration) {
        // Waiting comes first, so the tint does not move in the frame that starts the fade.
        co_await NextFrame{};
        t += unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        g->SetCanvasTint(t >= duration ? to : Color::Lerp(from, to, t / duration));
    }
}
}  // namespace

void Graphic::SetCanvasTint(Color tint) {
    tint_ = tint;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    RoutineScheduler& routines = Engine::Get().routines();
    if (fade_) routines.Stop(fade_), fade_ = {};
    if (!useAlpha) target.a = tint_.a;
    // Tested after the old fade is stopped, so asking for the present tint halts a fade where it
    // stands.
    if (tint_ == target) return;
    if (duration <= 0 || !isActiveAndEnabled()) {
        tint_ = target;
        return;
    }
    fade_ = routines.Start(FadeTint(this, tint_, target, duration, ignoreTimeScale), this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

bool Graphic::isCrossFading() const {
    // fade_ is not cleared when a fade runs out by itself, so the scheduler has to be asked as
    // well.
    return fade_ && Engine::Get().routines().IsRunning(fade_);
}

void Graphic::CollectInChildren(GameObject& root, std::vector<Graphic*>& out) {
    for (auto& c : root.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroying()) out.push_back(g);
    for (Transform* child : root.transform().children())
        if (child->gameObject().activeSelf()) CollectInChildren(child->gameObject(), out);
}

void Graphic::Draw(UiDrawContext&) {}

bool Graphic::Raycast(Vector2) const {
    return true;
}

void Graphic::OnDisable() {
    if (fade_) Engine::Get().routines().Stop(fade_), fade_ = {};
}

}  // namespace lw
