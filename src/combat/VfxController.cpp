#include "combat/VfxController.h"

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"

namespace lw {

namespace {

void PlayEffect(const std::string& key, Vector3 at, Quaternion rotation) {
    if (RenderSystem::Unseen()) return;  // an effect is for the eye only
    GameObject* go = ObjectPool::Get().Spawn(key, nullptr, at, rotation);
    if (!go) return;
    std::vector<ParticleEmitter*> emitters;
    go->GetComponentsInChildren<ParticleEmitter>(emitters);
    for (ParticleEmitter* e : emitters) e->Play();
}

}  // namespace

void VfxController::OnAttack(AttackInfo info) {
    if (attackEffects.empty()) return;
    const int index = static_cast<int>(info.element);
    // An element the list has no effect for shows none rather than another element's.
    if (index < 0 || index >= static_cast<int>(attackEffects.size()) || attackEffects[index].empty()) return;
    Transform& t = transform();
    PlayEffect(attackEffects[index], t.position() + t.forward() * _attackVfxOffset, t.rotation());
}

void VfxController::OnDeath() {
    Tweens::KillTweensOf(&transform(), true);
    if (!deathEffect.empty()) PlayEffect(deathEffect, transform().position(), transform().rotation());
}

}  // namespace lw
