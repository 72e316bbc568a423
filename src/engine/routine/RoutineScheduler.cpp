/*
 * Drives coroutines from frame to frame. Starting one wraps it in a heap Record and steps it at
 * once; Step resumes the innermost coroutine, and Park then files the record in the queue that
 * matches the wait its awaiter wrote. BeginFrame has to set the frame and clocks before Tick,
 * which steps whatever is due. byId_ holds the routines that can still be stopped; the queues hold
 * raw pointers, so a cancelled record stays allocated as a husk until its queue gets to it.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace lw {

// Keeping the exception lets the coroutine reach its final suspend. A waiting parent rethrows it
// in await_resume; at the root, Step logs it.
void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
}

// The promises point at this record's wait and current, so it must stay at one address while the
// routine lives.
struct RoutineScheduler::Record {
    uint64_t id = 0;
    Routine root;
    // Awaiting a child moves this to the child, and the child's final suspend moves it back to the
    // parent.
    lw::coroutine_handle<> current;
    RoutineWait wait;
    Ref<Object> ownerComponent;
    Ref<GameObject> ownerObject;
    // The owner object's activation epoch at launch, compared by OwnerOk.
    uint32_t epoch = 0;
    bool bound = false;
    bool running = false;
    bool cancelled = false;
    // The frame in which it was last parked; Tick uses it to avoid resuming a routine twice in one
    // frame.
    uint64_t frameQueued = 0;
    std::string tag;
};

namespace {
// Wide enough for a delay given as a float (0.1f is 0.1000000015 as a double), far below one frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    // Husks of cancelled routines still sit in the queues.
    auto drain = [](auto& q) {
        while (!q.empty()) {
            delete q.top().record;
            q.pop();
        }
    };
    drain(frames_);
    drain(seconds_);
    drain(realSeconds_);
    for (Record* r : nextFrame_) delete r;
    for (Record* r : conditions_) delete r;
}

void RoutineScheduler::BeginFrame(uint64_t frame, double time, double unscaledTime) {
    frame_ = frame;
    time_ = time;
    unscaledTime_ = unscaledTime;
}

// With a null owner the routine is destroyed without running its first step, and the handle is
// empty.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, std::string tag) {
    if (!owner) return {};
    return Launch(std::move(routine), Ref<Object>(owner), Ref<GameObject>(&owner->gameObject()), true,
                  std::move(tag));
}

RoutineHandle RoutineScheduler::Start(Routine routine, GameObject* owner, std::string tag) {
    if (!owner) return {};
    return Launch(std::move(routine), Ref<Object>(owner), Ref<GameObject>(owner), true, std::move(tag));
}

RoutineHandle RoutineScheduler::StartUnbound(Routine routine, std::string tag) {
    return Launch(std::move(routine), {}, {}, false, std::move(tag));
}

// The promise pointers must be set before the first Step, because awaiters write through them. The
// handle is made beforehand too, since Step may delete the record; the caller can therefore get a
// handle to a routine that has already ended.
RoutineHandle RoutineScheduler::Launch(Routine routine, Ref<Object> ownerComponent,
                                       Ref<GameObject> ownerObject, bool bound, std::string tag) {
    if (!routine.valid() || routine.done()) return {};
    auto* r = new Record;
    r->id = ++nextId_;
    r->root = std::move(routine);
    r->current = r->root.handle();
    r->ownerComponent = ownerComponent;
    r->ownerObject = ownerObject;
    r->bound = bound;
    r->tag = std::move(tag);
    if (GameObject* go = ownerObject.get()) r->epoch = go->activationEpoch();
    auto& p = r->root.handle().promise();
    p.wait = &r->wait;
    p.current = &r->current;
    byId_.emplace(r->id, r);
    RoutineHandle handle{r->id};
    Step(r);
    return handle;
}

// A bound routine needs its owner alive, its object active and the epoch unchanged, so an object
// that is active again under a new epoch doesn't revive it.
bool RoutineScheduler::OwnerOk(const Record& r) const {
    if (!r.bound) return true;
    if (!r.ownerComponent) return false;
    GameObject* go = r.ownerObject.get();
    return go && go->activeInHierarchy() && go->activationEpoch() == r.epoch;
}

// Afterwards the record is either parked or deleted, so callers must not touch it again and must
// take it out of its queue first.
void RoutineScheduler::Step(Record* r) {
    if (r->cancelled) return Release(r);
    if (!OwnerOk(*r)) return Finish(r), Release(r);
    // Reset so that Park can tell a fresh wait from none: an awaiter that writes nothing leaves
    // Kind::None.
    r->wait = RoutineWait{};
    r->running = true;
    r->current.resume();
    r->running = false;
    auto& promise = r->root.handle().promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("a routine ended with an exception: ") + e.what());
        } catch (...) {
            Log::Error("a routine ended with an exception");
        }
        Finish(r);
        return Release(r);
    }
    // A stop requested during the step wins over any wait the routine has just set.
    if (r->cancelled || r->root.done()) {
        Finish(r);
        return Release(r);
    }
    Park(r);
}

void RoutineScheduler::Park(Record* r) {
    r->frameQueued = frame_;
    switch (r->wait.kind) {
        case RoutineWait::Kind::Frames:
            // A wait of 3 frames parked in frame 10 wakes in frame 13; a wait of 1 needs no
            // sorting and takes the plain list.
            if (r->wait.frames <= 1)
                nextFrame_.push_back(r);
            else
                frames_.push(FrameEntry{frame_ + r->wait.frames, ++seq_, r});
            break;
        case RoutineWait::Kind::Seconds:
            // Counted from the time given to BeginFrame, so waits of equal length parked in the
            // same frame share a wake time.
            seconds_.push(TimedEntry{time_ + r->wait.seconds, ++seq_, frame_, r});
            break;
        case RoutineWait::Kind::RealSeconds:
            realSeconds_.push(TimedEntry{unscaledTime_ + r->wait.seconds, ++seq_, frame_, r});
            break;
        case RoutineWait::Kind::Condition:
            conditions_.push_back(r);
            break;
        case RoutineWait::Kind::None:
            // Suspended on something that is not one of ours: treat it as a one-frame wait.
            nextFrame_.push_back(r);
            break;
    }
}

// Ends the routine but keeps the record, which a queue may still point to. Erasing the id makes
// handles stale, and clearing the condition frees its captures.
void RoutineScheduler::Finish(Record* r) {
    byId_.erase(r->id);
    r->cancelled = true;
    r->root = Routine{};  // destroys the coroutine frames and whatever they captured
    r->wait.condition = nullptr;
}

void RoutineScheduler::Release(Record* r) {
    if (byId_.count(r->id)) Finish(r);
    delete r;
}

// A priority queue can't remove an entry from its middle, so a waiting record is only emptied
// here.
void RoutineScheduler::Cancel(Record* r) {
    if (r->running) {  // a routine stopping itself: end it when its step returns
        r->cancelled = true;
        return;
    }
    Finish(r);  // the husk is freed when its queue reaches it
}

void RoutineScheduler::DrainTimed(std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>>& q,
                                  double now) {
    while (!q.empty()) {
        const TimedEntry& top = q.top();
        // The frame test keeps a zero-second wait from coming due again within this loop. The
        // epsilon lets a wake time of 1.100000002 count as due at 1.1.
        if (top.wake > now + kTimeEpsilon || top.frameQueued >= frame_) break;
        // The pointer is copied because pop() ends the life of top, and the entry is popped first
        // because Step may push into this same queue.
        Record* r = top.record;
        q.pop();
        Step(r);
    }
}

// The order is next-frame waits, longer frame waits, game time, real time, then conditions. A step
// must not call Tick, as both list passes share stepping_.
void RoutineScheduler::Tick() {
    if (!nextFrame_.empty()) {
        // Swapping lets steps append to nextFrame_ without disturbing the loop.
        stepping_.swap(nextFrame_);
        for (Record* r : stepping_) {
            if (r->frameQueued >= frame_)
                nextFrame_.push_back(r);  // parked by a step of this very frame
            else
                Step(r);
        }
        stepping_.clear();
    }
    // Entries pushed by these steps wake at least two frames later, so the loop can't feed itself.
    while (!frames_.empty() && frames_.top().wake <= frame_) {
        Record* r = frames_.top().record;
        frames_.pop();
        Step(r);
    }
    DrainTimed(seconds_, time_);
    DrainTimed(realSeconds_, unscaledTime_);
    if (!conditions_.empty()) {
        stepping_.swap(conditions_);
        for (Record* r : stepping_) {
            if (r->cancelled) {
                Release(r);
            } else if (r->frameQueued >= frame_) {
                // Parked earlier in this same frame, so its condition is first polled in the next
                // one.
                conditions_.push_back(r);
            } else if (!OwnerOk(*r)) {
                // The owner is checked before the condition is called, since the condition may use
                // the owner's data.
                Finish(r), Release(r);
            } else if (r->wait.condition && r->wait.condition()) {
                Step(r);
            } else {
                conditions_.push_back(r);
            }
        }
        stepping_.clear();
    }
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = byId_.find(handle.id);
    if (it == byId_.end()) return false;
    Cancel(it->second);
    return true;
}

// Matches are collected first because Cancel can erase from byId_, which would invalidate the
// loop's iterator. Skipping cancelled records keeps a routine that is stopping itself from being
// counted twice.
int RoutineScheduler::StopByTag(std::string_view tag) {
    std::vector<Record*> hits;
    for (auto& [id, r] : byId_)
        if (!r->cancelled && r->tag == tag) hits.push_back(r);
    for (Record* r : hits) Cancel(r);
    return static_cast<int>(hits.size());
}

// The owner is compared with the exact object given to Start: a routine started on a component
// isn't matched by its GameObject. A null owner matches nothing.
int RoutineScheduler::StopByTag(const Object* owner, std::string_view tag) {
    std::vector<Record*> hits;
    for (auto& [id, r] : byId_)
        if (!r->cancelled && r->tag == tag && owner && r->ownerComponent.get() == owner) hits.push_back(r);
    for (Record* r : hits) Cancel(r);
    return static_cast<int>(hits.size());
}

// Unbound routines have no owner and are left running; StopEverything reaches those as well.
int RoutineScheduler::StopAll(const Object* owner) {
    std::vector<Record*> hits;
    for (auto& [id, r] : byId_)
        if (!r->cancelled && owner && r->ownerComponent.get() == owner) hits.push_back(r);
    for (Record* r : hits) Cancel(r);
    return static_cast<int>(hits.size());
}

void RoutineScheduler::StopEverything() {
    std::vector<Record*> all;
    for (auto& [id, r] : byId_) all.push_back(r);
    for (Record* r : all) Cancel(r);
}

// A routine that has stopped itself counts as ended even while its last step is still running.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = byId_.find(handle.id);
    return it != byId_.end() && !it->second->cancelled;
}

}  // namespace lw
