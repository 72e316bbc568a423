/*
 * Carries out the calls made on a handle by finding the record it names and reading or changing
 * it. The lookup is repeated on each call, so a handle whose tween is gone gets a neutral answer
 * or no action. Control calls pass through Controllable, which turns away tweens driven by a
 * sequence, and then set the playing flag or hand over to the manager. Loops, delay and speed pass
 * through Unstarted, while the other options have looser conditions or none.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace lw {

using detail::kNoSlot;
using detail::TweenData;

namespace {

// The manager can be set while the record is null, so only the record decides whether something
// was found.
struct Found {
    TweenManager* manager = nullptr;
    TweenData* data = nullptr;
    explicit operator bool() const { return data != nullptr; }
};

// A tween that takes control calls: alive and not driven by a sequence.
Found Controllable(uint32_t serial, uint32_t slot, uint32_t generation) {
    TweenManager* m = TweenManager::FindBySerial(serial);
    TweenData* t = m ? m->Resolve(slot, generation) : nullptr;
    // Only a live nested tween earns the warning; a dead handle stays silent.
    if (t && t->parent != kNoSlot) {
        Log::Warning("a tween inside a sequence is controlled through its sequence");
        return {};
    }
    return {m, t};
}

// Timing options only mean something before the tween starts and before a sequence places it.
TweenData* Unstarted(TweenData* t, const char* what) {
    if (!t) return nullptr;
    if (t->started || t->parent != kNoSlot) {
        Log::Warning(std::string(what) + " is ignored on a tween that has started or is in a sequence");
        return nullptr;
    }
    return t;
}

}  // namespace

// The serial finds the manager, and slot and generation find the record. Slots are reused, so the
// generation is what keeps an old handle from reaching a newer tween.
TweenData* TweenBase::Data() const {
    TweenManager* m = TweenManager::FindBySerial(manager_);
    return m ? m->Resolve(slot_, generation_) : nullptr;
}

bool TweenBase::IsActive() const {
    return Data() != nullptr;
}

bool TweenBase::IsPlaying() const {
    TweenData* t = Data();
    // Reads only these two flags, so a tween still waiting out its delay counts as playing.
    return t && t->playing && !t->completed;
}

bool TweenBase::IsComplete() const {
    TweenData* t = Data();
    return t && t->completed;
}

float TweenBase::Duration(bool includeLoops) const {
    TweenData* t = Data();
    if (!t) return -1;
    // Until a speed-based tween starts, this field holds its speed, so the result is not yet in
    // seconds.
    if (!includeLoops) return t->duration;
    return t->endless() ? std::numeric_limits<float>::infinity() : static_cast<float>(t->TotalDuration());
}

float TweenBase::Elapsed(bool includeLoops) const {
    TweenData* t = Data();
    if (!t) return 0;
    return static_cast<float>(includeLoops ? t->position : t->loopTime);
}

int TweenBase::CompletedLoops() const {
    TweenData* t = Data();
    return t ? t->completedLoops : 0;
}

void TweenBase::Kill(bool complete) const {
    if (Found f = Controllable(manager_, slot_, generation_)) f.manager->Kill(*f.data, complete);
}

void TweenBase::Complete() const {
    if (Found f = Controllable(manager_, slot_, generation_)) f.manager->Complete(*f.data);
}

void TweenBase::Pause() const {
    if (Found f = Controllable(manager_, slot_, generation_)) f.data->playing = false;
}

void TweenBase::Play() const {
    // A completed tween stays stopped here; Restart or Goto is the way to move it again.
    if (Found f = Controllable(manager_, slot_, generation_)) f.data->playing = !f.data->completed;
}

void TweenBase::TogglePause() const {
    if (Found f = Controllable(manager_, slot_, generation_))
        f.data->playing = !f.data->playing && !f.data->completed;
}

void TweenBase::Restart(bool includeDelay) const {
    if (Found f = Controllable(manager_, slot_, generation_)) f.manager->Restart(*f.data, includeDelay);
}

void TweenBase::Goto(float seconds, bool andPlay) const {
    if (Found f = Controllable(manager_, slot_, generation_)) f.manager->Goto(*f.data, seconds, andPlay);
}

WaitUntil TweenBase::WaitForCompletion() const {
    // The condition keeps a copy of the handle, so it does not depend on the original staying
    // around. A tween that dies also ends the wait, since it is then no longer active.
    TweenBase self = *this;
    return WaitUntil{[self] { return !self.IsActive() || self.IsComplete(); }};
}

// ---- options --------------------------------------------------------------------------------------

void TweenBase::DoSetEase(Ease ease) const {
    // There is no start check, so the ease can be changed while the tween runs or after it was
    // nested.
    if (TweenData* t = Data()) t->ease = ease;
}

void TweenBase::DoSetLoops(int loops, LoopType type) const {
    if (TweenData* t = Unstarted(Data(), "SetLoops")) {
        // Any negative count means endless and 0 becomes 1: -5 is stored as -1.
        t->loops = loops < 0 ? -1 : std::max(loops, 1);
        t->loopType = type;
    }
}

void TweenBase::DoSetRelative(bool relative) const {
    // Once captured, the end value has been worked out, so a later change is dropped without a
    // warning.
    if (TweenData* t = Data(); t && !t->captured) t->relative = relative;
}

void TweenBase::DoSetDelay(float seconds) const {
    if (TweenData* t = Unstarted(Data(), "SetDelay")) t->delay = std::max(0.0f, seconds);
}

void TweenBase::DoFrom(bool relative) const {
    TweenData* t = Data();
    if (!t) return;
    // Sequences, shakes, punches and jumps have no plain start and end to swap, and a captured
    // tween has already fixed its own.
    if (t->kind != detail::Kind::Value || t->shape != detail::Shape::Lerp || t->captured) {
        Log::Warning("From applies to a value tween that has not started");
        return;
    }
    TweenManager::FindBySerial(manager_)->From(*t, relative);
}

void TweenBase::DoSetSpeedBased(bool speedBased) const {
    // Values can be captured before the tween starts; the option is then switched off even when
    // true is passed.
    if (TweenData* t = Unstarted(Data(), "SetSpeedBased")) t->speedBased = speedBased && !t->captured;
}

void TweenBase::DoSetUpdate(bool ignoreTimeScale) const {
    if (TweenData* t = Data()) t->ignoreTimeScale = ignoreTimeScale;
}

void TweenBase::DoSetTarget(Object* target) const {
    TweenData* t = Data();
    if (!t) return;
    t->target = target;
    // Kept apart from the reference, so that having been given a target is remembered in its own
    // right. Passing null removes the binding.
    t->hasTarget = target != nullptr;
    GameObject* go = dynamic_cast<GameObject*>(target);
    // A component stands for the game object it sits on. A target that is neither leaves
    // targetObject null.
    if (auto* c = dynamic_cast<Component*>(target)) go = &c->gameObject();
    t->targetObject = go;
}

void TweenBase::DoSetLink(GameObject* link, LinkBehaviour behaviour) const {
    TweenData* t = Data();
    if (!t) return;
    t->link = link;
    t->hasLink = link != nullptr;
    t->linkBehaviour = behaviour;
}

void TweenBase::DoSetId(std::string id) const {
    if (TweenData* t = Data()) t->id = std::move(id);
}

void TweenBase::DoSetAutoKill(bool autoKill) const {
    if (TweenData* t = Data()) t->autoKill = autoKill;
}

void TweenBase::DoSetCallback(Callback which, std::function<void()> fn) const {
    TweenData* t = Data();
    if (!t) return;
    // Creates the callback block on first use. Each event holds one function, so setting it again
    // replaces the earlier one, and an empty function clears it.
    detail::TweenCallbacks& cb = t->Callbacks();
    switch (which) {
        case Callback::Start:
            cb.onStart = std::move(fn);
            break;
        case Callback::Update:
            cb.onUpdate = std::move(fn);
            break;
        case Callback::StepComplete:
            cb.onStepComplete = std::move(fn);
            break;
        case Callback::Complete:
            cb.onComplete = std::move(fn);
            break;
        case Callback::Kill:
            cb.onKill = std::move(fn);
            break;
    }
}

}  // namespace lw
