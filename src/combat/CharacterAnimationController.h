#pragma once
// How a character moves on screen apart from walking: the animator's walk, strike and death, and the
// hit reaction that every character has even without an animator: its graphics wobble in scale and the
// body is knocked back a step and comes forward again. After death the body waits `despawnDelay` and
// sinks into the ground; returning it to the pool is someone else's (CharacterDespawnController).
//
// The character's template connects the events: walking to Move, onAttack to Attack, onDamage to
// Damage, onDeath to Death. The fight's end resets the graphics' scale, so an interrupted wobble never
// leaves a character squashed.

#include "combat/ShakeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/IPauseable.h"

namespace lw {

class TokenAnimator;

class CharacterAnimationController : public Component, public IPauseable {
public:
    TokenAnimator* anim = nullptr;  // none: no walk, strike or death motion
    Ref<Transform> gfx;             // the graphics root; the animator's object when left empty
    ShakeInfo damageShake{0.25f, 1, 10};
    float despawnDelay = 2;         // seconds from death until the body sinks
    float despawnDuration = 0.25f;  // seconds the sinking takes
    float despawnDepth = 0.4f;      // world units

    void Move(bool moving);
    void Attack();
    void Damage();
    void Death();
    void Despawn();

    bool IsPaused() const override { return _isPaused; }
    void SetPaused(bool paused) override;
    void Pause() override;
    void Resume() override;

    void Start() override;
    void OnDestroy() override;
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void ResetScale();
    void StopTweens();

    bool _isPaused = false;
    Tween _knockBack;
};

}  // namespace lw
