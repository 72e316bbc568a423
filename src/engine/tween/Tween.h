#pragma once
// Tween handles. A tween moves a value from where it is to where it should be over time, with an ease,
// loops and callbacks; a sequence (Sequence.h) lines tweens up on a timeline. Tweens are made by the
// factories of Tweens.h and run by the engine's TweenManager after the routines of every frame.
//
//   Tweens::Move(coin->transform(), {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A handle is a small value that names a tween weakly: copy it, keep it in a component, call it after
// the tween ended; a handle to a tween that is gone (completed, killed, its target destroyed) does
// nothing and reports IsActive() false. Options (SetEase, SetLoops, SetRelative, SetDelay, From, ...)
// are read when the tween starts, so set them in the same frame the tween is made; a tween nested in a
// sequence must be set up before it is added and is then driven by the sequence alone.
//
// Lifetime: a tween ends at its completion (unless SetAutoKill(false)), on Kill, or when the object it
// is bound to is destroyed. Shortcuts on a transform bind to it by themselves; SetTarget binds any
// object, SetLink a game object with a choice of what its deactivation does. Death with the target is
// a kill without completion: OnKill runs, the value stays where it was.
//
// Time: scaled game time by default (time scale 0 holds every tween), unscaled with SetUpdate(true).
// Within a frame each tween, and each step of a sequence, consumes its share of the frame's delta, so
// the values at a given time do not depend on the frame rate.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace lw {

class Object;
class GameObject;

namespace detail {
struct TweenData;
}

// What happens at the end of each loop: start again, play back, or start again from where it ended
// (each loop adds the change once more). A sequence treats Incremental as Restart.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// What a linked game object's state does to the tween.
enum class LinkBehaviour : uint8_t {
    KillOnDestroy,   // only destruction ends it
    KillOnDisable,   // deactivation ends it too
    PauseOnDisable,  // it holds while the object is inactive and goes on when it is active again
};

// The operations every handle has: questions and control. Calls on a dead or empty handle do nothing.
class TweenBase {
public:
    // The tween exists: not yet completed (or kept with SetAutoKill(false)), not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    // Reached its end and is still kept (SetAutoKill(false)); a completed auto-killed tween is inactive.
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // One loop, or all loops (infinite for endless loops); the delay is not included. Negative when dead.
    float Duration(bool includeLoops = true) const;
    // Seconds played since the start (after the delay), over all loops or within the current one.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Ends the tween where it is; with `complete`, first jumps to the end and runs its completion.
    void Kill(bool complete = false) const;
    // Jumps to the end: the final value, OnStepComplete, OnComplete (and the callbacks of a sequence's
    // steps that had not run yet). An endless tween completes at the end of its current loop.
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // Back to the start values and playing again; with `includeDelay` the delay is waited again.
    void Restart(bool includeDelay = true) const;
    // Sends the tween to `seconds` (over all loops, delay skipped) without running callbacks (a tween
    // that had not started still reports OnStart), and leaves it paused unless `andPlay`.
    void Goto(float seconds, bool andPlay = false) const;

    // For routines: `co_await tween.WaitForCompletion();` goes on once the tween completed or died.
    WaitUntil WaitForCompletion() const;

    bool operator==(const TweenBase& o) const {
        return manager_ == o.manager_ && slot_ == o.slot_ && generation_ == o.generation_;
    }

protected:
    friend class TweenManager;
    friend class Sequence;
    TweenBase() = default;
    TweenBase(uint32_t manager, uint32_t slot, uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    detail::TweenData* Data() const;
    // Options: the root of a sequence's tree is the only tween that takes control calls.
    void DoSetEase(Ease ease) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetRelative(bool relative) const;
    void DoSetDelay(float seconds) const;
    void DoFrom(bool relative) const;
    void DoSetSpeedBased(bool speedBased) const;
    void DoSetUpdate(bool ignoreTimeScale) const;
    void DoSetTarget(Object* target) const;
    void DoSetLink(GameObject* link, LinkBehaviour behaviour) const;
    void DoSetId(std::string id) const;
    void DoSetAutoKill(bool autoKill) const;
    enum class Callback : uint8_t { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Callback which, std::function<void()> fn) const;

    uint32_t manager_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// The fluent options, returning the handle's own type so that calls chain on tweens and sequences alike.
template <class Self>
class TweenOptions : public TweenBase {
public:
    Self& SetEase(Ease ease) { return DoSetEase(ease), self(); }
    // Loop count, -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { return DoSetLoops(loops, type), self(); }
    // The end value is an offset from the value the tween finds when it starts.
    Self& SetRelative(bool relative = true) { return DoSetRelative(relative), self(); }
    Self& SetDelay(float seconds) { return DoSetDelay(seconds), self(); }
    // Turns the tween around: it jumps to the value it was given (an offset from the current one when
    // `relative`) now and goes to the current value.
    Self& From(bool relative = false) { return DoFrom(relative), self(); }
    // The duration given is a speed in units per second instead.
    Self& SetSpeedBased(bool speedBased = true) { return DoSetSpeedBased(speedBased), self(); }
    // true: runs on unscaled time, unaffected by the time scale.
    Self& SetUpdate(bool ignoreTimeScale) { return DoSetUpdate(ignoreTimeScale), self(); }
    // The tween dies with `target`, and KillTweensOf(target) finds it.
    Self& SetTarget(Object* target) { return DoSetTarget(target), self(); }
    Self& SetLink(GameObject* link, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy) {
        return DoSetLink(link, behaviour), self();
    }
    // A name to kill it by (TweenManager::KillById).
    Self& SetId(std::string id) { return DoSetId(std::move(id)), self(); }
    // false: the tween stays after completing, so it can be restarted or sent back with Goto.
    Self& SetAutoKill(bool autoKill) { return DoSetAutoKill(autoKill), self(); }

    // When it starts (after its delay), after every value change, at the end of every loop, at the end
    // of the last loop, and when it is killed (also after completing, and on death with its target).
    Self& OnStart(std::function<void()> fn) { return DoSetCallback(Callback::Start, std::move(fn)), self(); }
    Self& OnUpdate(std::function<void()> fn) {
        return DoSetCallback(Callback::Update, std::move(fn)), self();
    }
    Self& OnStepComplete(std::function<void()> fn) {
        return DoSetCallback(Callback::StepComplete, std::move(fn)), self();
    }
    Self& OnComplete(std::function<void()> fn) {
        return DoSetCallback(Callback::Complete, std::move(fn)), self();
    }
    Self& OnKill(std::function<void()> fn) { return DoSetCallback(Callback::Kill, std::move(fn)), self(); }

protected:
    TweenOptions() = default;
    TweenOptions(uint32_t manager, uint32_t slot, uint32_t generation)
        : TweenBase(manager, slot, generation) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A handle to any tween, sequences included.
class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;
    Tween(const TweenBase& other) { static_cast<TweenBase&>(*this) = other; }

private:
    friend class TweenManager;
    Tween(uint32_t manager, uint32_t slot, uint32_t generation) : TweenOptions(manager, slot, generation) {}
};

}  // namespace lw
