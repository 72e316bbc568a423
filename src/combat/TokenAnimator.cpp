/*
 * Turns parameters into tweens in two steps: the parameter setters only store a value and ask for
 * an update, and the next Update spends the stored triggers and starts the motions. Death goes
 * first and cancels both a waiting strike and the walk. The walk and the fall both write the
 * token's elevation, so the fall ends the bob before it starts, while the strike moves the
 * transform and can play over a walk.
 */
#include "combat/TokenAnimator.h"

#include "combat/CharAnimId.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TokenRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw {

void TokenAnimator::SetBool(int id, bool value) {
    if (id == CharAnimId::Move) _move = value;
    SetUpdating(true);
}

bool TokenAnimator::GetBool(int id) const {
    return id == CharAnimId::Move && _move;
}

void TokenAnimator::SetTrigger(int id) {
    if (id == CharAnimId::Attack) _attack = true;
    if (id == CharAnimId::Death) _death = true;
    SetUpdating(true);
}

// Existing tweens are paused or resumed here at once. The update asked for also picks up
// parameters that were set while the speed was 0.
void TokenAnimator::SetSpeed(float speed) {
    _speed = speed;
    SetUpdating(true);
    for (Tween* t : {&_bob, &_lunge, &_fall}) {
        if (_speed == 0)
            t->Pause();
        else
            t->Play();
    }
}

void TokenAnimator::Update() {
    // Nothing changes until a parameter or the speed is set: the animator rests till then.
    SetUpdating(false);
    if (!token || _speed == 0) return;  // a held animator keeps its parameters for later
    if (_death) {
        _death = false;
        _attack = false;
        Fall();
    }
    if (_attack) {
        _attack = false;
        Lunge();
    }
    if (_move != _moving) {
        _moving = _move;
        if (_moving)
            StartBob();
        else
            StopBob();
    }
}

void TokenAnimator::Hold(Tween& t) const {
    if (_speed == 0) t.Pause();
}

void TokenAnimator::StartBob() {
    _bob.Kill();
    if (RenderSystem::Unseen()) return;  // the bob is for the eye only
    TokenRenderer* tk = token;
    _bob =
        Tweens::To([tk] { return tk->elevation; }, [tk](float v) { tk->elevation = v; }, bobHeight, bobTime)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(tk);
    Hold(_bob);
}

void TokenAnimator::StopBob() {
    _bob.Kill();
    if (RenderSystem::Unseen()) return;
    TokenRenderer* tk = token;
    _bob = Tweens::To([tk] { return tk->elevation; }, [tk](float v) { tk->elevation = v; }, 0.0f, bobTime)
               .SetEase(Ease::OutQuad)
               .SetTarget(tk);
    Hold(_bob);
}

void TokenAnimator::Lunge() {
    // Completing the old lunge puts the token back at rest before that position is read below.
    // Merely killed halfway, it would leave an offset that the next lunge took for its rest, and
    // quick strikes would creep forward.
    _lunge.Kill(true);
    if (RenderSystem::Unseen()) return;  // the lunge moves only the token's graphics
    Transform& gfx = token->transform();
    Vector3 rest = gfx.localPosition();
    Sequence s = Tweens::NewSequence();
    // The default 0.22 s splits into 0.088 s out and 0.132 s back.
    s.Append(
         Tweens::LocalMove(gfx, rest + Vector3{0, 0, lungeDistance}, lungeTime * 0.4f).SetEase(Ease::OutQuad))
        .Append(Tweens::LocalMove(gfx, rest, lungeTime * 0.6f).SetEase(Ease::InOutQuad));
    _lunge = s;
    Hold(_lunge);
}

void TokenAnimator::Fall() {
    _bob.Kill();
    // With both flags cleared, the walk check later in the same Update finds no difference and
    // starts no bob over the fall.
    _moving = _move = false;
    _fall.Kill();
    if (RenderSystem::Unseen()) return;
    TokenRenderer* tk = token;
    Sequence s = Tweens::NewSequence();
    s.Append(
         Tweens::To([tk] { return tk->squash; }, [tk](Vector2 v) { tk->squash = v; }, deathSquash, deathTime)
             .SetEase(Ease::OutBack)
             .SetTarget(tk))
        .Join(
            Tweens::To([tk] { return tk->elevation; }, [tk](float v) { tk->elevation = v; }, 0.0f, deathTime)
                .SetTarget(tk));
    s.SetTarget(tk);
    _fall = s;
    Hold(_fall);
}

void TokenAnimator::ResetPose() {
    _bob.Kill();
    _lunge.Kill();
    _fall.Kill();
    _move = _moving = _attack = _death = false;
    if (!token) return;
    token->elevation = 0;
    token->squash = {1, 1};
}

// The tweens capture a plain pointer to the token, so they are ended together with this component.
void TokenAnimator::OnDestroy() {
    _bob.Kill();
    _lunge.Kill();
    _fall.Kill();
}

}  // namespace lw
