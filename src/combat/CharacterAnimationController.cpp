#include "combat/CharacterAnimationController.h"

#include "combat/CharAnimId.h"
#include "combat/CombatController.h"
#include "combat/TokenAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "util/InvokeExtensions.h"

namespace lw {

void CharacterAnimationController::Start() {
    if (!gfx && anim) gfx = &anim->transform();
    CombatController::onCombatEnd.Add([this](CombatResultInfo) { ResetScale(); }, this);
}

void CharacterAnimationController::OnDestroy() {
    CombatController::onCombatEnd.RemoveByKey(this);
    _knockBack.Kill();
}

void CharacterAnimationController::Move(bool moving) {
    if (anim) anim->SetBool(CharAnimId::Move, moving);
}

void CharacterAnimationController::Attack() {
    if (anim) anim->SetTrigger(CharAnimId::Attack);
}

void CharacterAnimationController::StopTweens() {
    // An interrupted reaction is finished off rather than frozen half way: the wobble ends at the
    // graphics' own scale and the knock-back where the body stood, so hits in quick succession do not
    // make a character shrink or wander off.
    if (Transform* g = gfx.get()) Tweens::KillTweensOf(g, true);
    _knockBack.Complete();
    Tweens::KillTweensOf(&transform());
}

void CharacterAnimationController::Damage() {
    StopTweens();
    // The wobble and the knock-back are for the eye (the knock-back ends where it began): unseen they are
    // left out.
    if (RenderSystem::Unseen()) return;
    if (Transform* g = gfx.get())
        Tweens::ShakeScale(*g, damageShake.duration, damageShake.strength, damageShake.vibrato, 90, true);
    Transform& body = transform();
    Vector3 back = body.forward() * -0.1f;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Move(body, back, 0.2f).SetRelative())
        .Append(Tweens::Move(body, back * -1.0f, 0.2f).SetRelative());
    s.SetTarget(&body);
    _knockBack = s;
}

void CharacterAnimationController::Death() {
    if (anim) anim->SetTrigger(CharAnimId::Death);
    ResetScale();
    Despawn();
}

void CharacterAnimationController::Despawn() {
    InvokeExtensions::Invoke(this, despawnDelay, [this] {
        Tweens::MoveY(transform(), -despawnDepth, despawnDuration).SetRelative().SetEase(Ease::Linear);
    });
}

void CharacterAnimationController::ResetScale() {
    if (Transform* g = gfx.get()) g->SetLocalScale(Vector3::One());
}

void CharacterAnimationController::SetPaused(bool paused) {
    if (paused)
        Pause();
    else
        Resume();
}

void CharacterAnimationController::Pause() {
    _isPaused = true;
    if (anim) anim->SetSpeed(0);
}

void CharacterAnimationController::Resume() {
    _isPaused = false;
    if (anim) anim->SetSpeed(1);
}

void CharacterAnimationController::OnSpawned() {
    // A body that went back to the pool mid-sink or mid-wobble must not carry on after its next hand-out.
    if (Transform* g = gfx.get()) {
        Tweens::KillTweensOf(g);
        g->SetLocalPosition(Vector3::Zero());
        g->SetLocalScale(Vector3::One());
    }
    _knockBack.Kill();
    Tweens::KillTweensOf(&transform());
}

void CharacterAnimationController::OnDespawned() {
    if (Transform* g = gfx.get()) Tweens::KillTweensOf(g);
    _knockBack.Kill();
    Tweens::KillTweensOf(&transform());
}

}  // namespace lw
