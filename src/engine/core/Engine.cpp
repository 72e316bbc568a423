/*
 * Drives a frame over flat lists of component pointers. RegisterRunning and Unlist keep those
 * lists in step with indices stored in the components; Tick then walks them in a fixed order of
 * stages, and each pass tolerates hooks that enable, disable or destroy components while it runs.
 * Removal therefore only nulls a slot, and the holes are closed after the pass. Destruction is
 * queued and carried out near the end of the frame. The Time functions read and write the current
 * engine's TimeState, so they need a running engine.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace lw {

// Engines nest (a test may make one inside another): the newest is current until it is destroyed.
Engine::Engine() : clock_(std::make_shared<RealClock>()), previous_(current_) {
    current_ = this;
}

Engine::~Engine() {
    current_ = this;  // objects torn down below reach their own engine
    // Scenes go first, while routines and services still exist, because teardown hooks may use
    // both.
    scenes_.UnloadAll();
    routines_.StopEverything();
    while (!services_.empty()) {
        // Out of reach before it goes, as if it had never been made.
        serviceByIndex_[services_.back().index] = nullptr;
        services_.pop_back();
    }
    current_ = previous_;
}

// Get must return a reference, so without an engine there is nothing to hand back and the program
// ends.
void Engine::NoEngine() {
    Log::Error("no engine is running");
    std::abort();
}

// Numbers are given out in order of first use across all engines, so one engine's serviceByIndex_
// can hold null gaps for services it never made.
size_t Engine::NextServiceIndex() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

void TimeState::Advance(double realDelta) {
    // With a maximum of 0.1, a 2 second stall advances the game by 0.1, and a negative delta
    // counts as 0. The sums use the double step, so float rounding does not pile up in them.
    double step = std::clamp(realDelta, 0.0, static_cast<double>(maximumDeltaTime));
    unscaledDeltaTime = static_cast<float>(step);
    deltaTime = static_cast<float>(step * timeScale);
    unscaledTime += step;
    time += step * timeScale;
    ++frameCount;
}

void Engine::Tick(double realDelta) {
    time_.Advance(realDelta);
    routines_.BeginFrame(time_.frameCount, time_.time, time_.unscaledTime);
    mainThread_.RunPending();
    scenes_.ProcessPending();
    hooks_[static_cast<int>(FrameStage::BeginFrame)].Invoke();
    RunStarts();
    RunUpdates();
    routines_.Tick();
    hooks_[static_cast<int>(FrameStage::AfterRoutines)].Invoke();
    RunLateUpdates();
    hooks_[static_cast<int>(FrameStage::AfterLateUpdate)].Invoke();
    RunDestroys();
    hooks_[static_cast<int>(FrameStage::EndFrame)].Invoke();
}

void Engine::RunFrames(int frames, double step) {
    // A quit is noticed between frames; the frame that asked for it still runs to its end.
    for (int i = 0; i < frames && !quitRequested_; ++i) Tick(step);
}

void Engine::RunSeconds(double gameSeconds, double step) {
    // The small slack absorbs rounding: from time 0, ten steps of 0.1 add up to just under 1.0,
    // and without it an eleventh frame would run.
    double end = time_.time + gameSeconds - 1e-9;
    // A paused game would never get there; stop after the same number of frames at scale 1.
    int guard = static_cast<int>(gameSeconds / step) + 2;
    while (time_.time < end && !quitRequested_) {
        Tick(step);
        // Only frames that end paused use up the guard: 1 second at step 0.1 gives 12, so the loop
        // leaves on the twelfth such frame.
        if (time_.timeScale <= 0 && --guard <= 0) break;
    }
}

ListenerToken Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    return hooks_[static_cast<int>(stage)].Add(std::move(hook));
}

// A token belongs to the signal of its own stage, so pass the stage it was added with.
void Engine::RemoveFrameHook(FrameStage stage, ListenerToken token) {
    hooks_[static_cast<int>(stage)].Remove(token);
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Listeners run before the flag goes up and still see quitRequested() as false.
    onQuit.Invoke();
    quitRequested_ = true;
}

// Also called for a component that is already running, when a hook stops resting, so each list is
// guarded by its index or flag against a second entry. A component with no hooks counts as started
// without being queued.
void Engine::RegisterRunning(Component* c) {
    const uint8_t listed = c->hooks_ & ~c->resting_;
    if ((listed & Component::kUpdate) && c->updateIndex_ < 0) {
        c->updateIndex_ = static_cast<int>(updates_.size());
        updates_.push_back(c);
    }
    if ((listed & Component::kLateUpdate) && c->lateUpdateIndex_ < 0) {
        c->lateUpdateIndex_ = static_cast<int>(lateUpdates_.size());
        lateUpdates_.push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        if (c->hooks_ == 0) {
            c->started_ = true;
        } else {
            c->startQueued_ = true;
            starts_.push_back(c);
        }
    }
}

void Engine::Unlist(Component* c, uint8_t hooks) {
    if ((hooks & Component::kUpdate) && c->updateIndex_ >= 0) {
        // Erasing here would shift entries under a pass in progress and make the other components'
        // stored indices wrong.
        updates_[c->updateIndex_] = nullptr;
        c->updateIndex_ = -1;
        updatesDirty_ = true;
    }
    if ((hooks & Component::kLateUpdate) && c->lateUpdateIndex_ >= 0) {
        lateUpdates_[c->lateUpdateIndex_] = nullptr;
        c->lateUpdateIndex_ = -1;
        lateDirty_ = true;
    }
}

void Engine::UnregisterRunning(Component* c) {
    Unlist(c, Component::kUpdate | Component::kLateUpdate);
    if (c->startQueued_) {
        // The start list has no stored index, hence the search. started_ stays false, so a
        // component disabled before its Start is queued again when next enabled.
        std::replace(starts_.begin(), starts_.end(), c, static_cast<Component*>(nullptr));
        c->startQueued_ = false;
    }
}

void Engine::RunStarts() {
    // Start may enable more components; they start in this same pass.
    for (size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        if (!c) continue;
        starts_[i] = nullptr;
        c->startQueued_ = false;
        if (c->running_ && !c->started_) {
            // Set before the call, so a component that disables and re-enables itself inside Start
            // is not queued a second time.
            c->started_ = true;
            c->Start();
        }
    }
    starts_.clear();
}

// Closing holes moves entries, so the indices are rewritten: in [a, null, b], b goes from 2 to 1.
void Engine::Compact(std::vector<Component*>& list, bool late) {
    std::erase(list, nullptr);
    for (size_t i = 0; i < list.size(); ++i)
        (late ? list[i]->lateUpdateIndex_ : list[i]->updateIndex_) = int(i);
}

namespace {
// The running components are scattered over the heap and rarely still in cache from the last frame: ask
// for the first lines (the vtable pointer, the state flags) of the first several at once.
void PrefetchComponents(const std::vector<Component*>& list) {
    for (size_t i = 0; i < list.size() && i < 16; ++i) {
        if (!list[i]) continue;
        const char* c = reinterpret_cast<const char*>(list[i]);
        __builtin_prefetch(c);
        __builtin_prefetch(c + 64);
    }
}
}  // namespace

void Engine::RunUpdates() {
    PrefetchComponents(updates_);
    // The length is fixed up front: components listed during the pass wait for the next frame. The
    // slot is read by index because the vector may reallocate meanwhile.
    for (size_t i = 0, n = updates_.size(); i < n; ++i) {
        Component* c = updates_[i];
        if (c && c->started_) c->Update();
    }
    if (updatesDirty_) Compact(updates_, false), updatesDirty_ = false;
}

void Engine::RunLateUpdates() {
    PrefetchComponents(lateUpdates_);
    for (size_t i = 0, n = lateUpdates_.size(); i < n; ++i) {
        Component* c = lateUpdates_[i];
        // A component enabled during Update can already be listed here, but is skipped until its
        // Start has run next frame.
        if (c && c->started_) c->LateUpdate();
    }
    if (lateDirty_) Compact(lateUpdates_, true), lateDirty_ = false;
}

void Engine::QueueDestroy(Object* o) {
    // Held as a Ref, so an object destroyed by other means before the queue runs reads as null and
    // is skipped.
    destroyQueue_.push_back(Ref<Object>(o));
}

void Engine::RunDestroys() {
    // OnDestroy may ask for more destruction; it happens in this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Object* o = destroyQueue_[i].get()) DestroyImmediate(o);
    destroyQueue_.clear();
}

float Time::deltaTime() {
    return Engine::Get().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().time().unscaledDeltaTime;
}
double Time::time() {
    return Engine::Get().time().time;
}
double Time::unscaledTime() {
    return Engine::Get().time().unscaledTime;
}
uint64_t Time::frameCount() {
    return Engine::Get().time().frameCount;
}
float Time::timeScale() {
    return Engine::Get().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which pauses scaled time instead of running it backwards.
    Engine::Get().time().timeScale = scale < 0 ? 0 : scale;
}
int Time::targetFrameRate() {
    return Engine::Get().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Engine::Get().time().targetFrameRate = fps;
}

}  // namespace lw
