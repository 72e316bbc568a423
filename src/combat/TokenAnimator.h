#pragma once
// The animator of a character token. Our characters are icon tokens, not rigged meshes, so their
// motions are short tweens of the token instead of clips: walking bobs it, a strike lunges it forward
// and back, death flattens it. Callers set parameters by CharAnimId as they would on any animator; the
// animator reads them once per frame, so a walk flag switched off and on again within one frame (one
// road step chaining into the next) keeps the bob going without a hitch.
//
// speed 0 holds every motion where it is; any other speed lets them run at their normal pace. Between
// parameter changes the animator stays off the frame's update list. Unseen (RenderSystem::Unseen) it
// keeps its parameters but plays no motion: they only move the token's graphics.

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace lw {

class TokenRenderer;

class TokenAnimator : public Component {
public:
    TokenRenderer* token = nullptr;  // on the graphics object; its transform is what lunges
    float bobHeight = 0.06f;         // world units the walk lifts the token
    float bobTime = 0.16f;           // seconds up (and as long down)
    float lungeDistance = 0.18f;     // world units forward
    float lungeTime = 0.22f;         // seconds out and back
    Vector2 deathSquash{1.25f, 0.55f};
    float deathTime = 0.3f;

    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void SetSpeed(float speed);
    float speed() const { return _speed; }

    void Update() override;
    void OnSpawned() override { ResetPose(); }
    void OnDespawned() override { ResetPose(); }
    void OnDestroy() override;

private:
    void StartBob();
    void StopBob();
    void Lunge();
    void Fall();
    // Back to standing still: no motion running, token upright on the ground.
    void ResetPose();
    void Hold(Tween& t) const;

    float _speed = 1;
    bool _move = false;
    bool _moving = false;  // what the token shows
    bool _attack = false;
    bool _death = false;
    Tween _bob;
    Tween _lunge;
    Tween _fall;
};

}  // namespace lw
