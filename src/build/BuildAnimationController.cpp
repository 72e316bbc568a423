/*
 * Drops the building's graphics onto its slot and sets off the effects that go with it. Spawn()
 * starts both together, so the burst and the zone begin with the fall and do not wait for its end.
 * Scale() is a separate entrance that Spawn() does not use.
 */
#include "build/BuildAnimationController.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/tween/Tweens.h"
#include "util/InvokeExtensions.h"

namespace lw {

void BuildAnimationController::Spawn() {
    Fall();
    Vfx();
}

void BuildAnimationController::Fall() {
    Transform* t = gfx.get();
    if (!t) return;
    // Replaces the whole local position, so a sideways offset on the graphics is lost too.
    t->SetLocalPosition(Vector3::Up() * 10.0f);
    Tweens::LocalMoveY(*t, 0, animDuration).SetEase(ease);
}

void BuildAnimationController::Vfx() {
    if (!spawnVfx.empty()) {
        if (GameObject* go = ObjectPool::Get().Spawn(spawnVfx, nullptr, transform().position())) {
            std::vector<ParticleEmitter*> emitters;
            go->GetComponentsInChildren<ParticleEmitter>(emitters);
            for (ParticleEmitter* e : emitters) e->Play();
        }
    }
    if (GameObject* zone = zoneVfx.get()) {
        zone->SetActive(true);
        // The zone may be gone when the timer fires, so the callback holds a Ref and checks it
        // again.
        Ref<GameObject> ref(zone);
        InvokeExtensions::Invoke(this, zonePlayTime, [ref] {
            if (GameObject* z = ref.get()) z->SetActive(false);
        });
    }
}

void BuildAnimationController::Scale() {
    Transform* t = gfx.get();
    if (!t) return;
    t->SetLocalScale(Vector3::Zero());
    Tweens::Scale(*t, 1.0f, animDuration).SetEase(ease);
}

}  // namespace lw
