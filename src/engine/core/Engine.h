#pragma once
// The runtime: one per program (and one per test). It owns the scenes, frame time, the routine scheduler
// and the per-frame lists of running components, and runs one frame per Tick in a fixed order
// (docs/engine.md):
//
//   1. time advances, work    5. routines due this frame      9. deferred destruction
//      posted from threads
//   2. scene loads, unloads   6. AfterRoutines hooks (tweens) 10. EndFrame hooks (rendering)
//   3. BeginFrame hooks       7. LateUpdate
//   4. Start, then Update     8. AfterLateUpdate hooks

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/signal/Signal.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace lw {

class Component;
class GameObject;

enum class FrameStage { BeginFrame = 0, AfterRoutines, AfterLateUpdate, EndFrame, kCount };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine: the most recently made one that still exists. Inline: asked all the time.
    static Engine& Get() {
        if (!current_) [[unlikely]]
            NoEngine();
        return *current_;
    }
    static Engine* TryGet() { return current_; }

    TimeState& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    // Work posted from other threads runs at the start of the next frame, before scene loads.
    MainThreadQueue& mainThread() { return mainThread_; }

    const Clock& clock() const { return *clock_; }
    void SetClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

    // Runs one frame of `realDelta` seconds of the frame loop.
    void Tick(double realDelta);
    // Fixed-step runs (headless, tests, the driver).
    void RunFrames(int frames, double step = Time::kFixedStep);
    void RunSeconds(double gameSeconds, double step = Time::kFixedStep);

    // A system that runs at a stage of every frame (tweens, input, rendering). Returns a token to remove it.
    ListenerToken AddFrameHook(FrameStage stage, std::function<void()> hook);
    void RemoveFrameHook(FrameStage stage, ListenerToken token);

    // Asks the program to end; the loop checks it. onQuit lets the game write what it must first.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    Signal<> onQuit;
    // The application goes to the background (true) or comes back (false).
    Signal<bool> onApplicationPause;

    // Components in this frame's Update list.
    int runningComponentCount() const {
        return static_cast<int>(updates_.size() - std::count(updates_.begin(), updates_.end(), nullptr));
    }

    // One instance of a subsystem (screen, input, rendering, tweens) for this engine, made on first use and
    // destroyed with the engine after its scenes, newest first.
    template <class T>
    T& Service() {
        if (T* t = FindService<T>()) return *t;
        auto owned = std::make_shared<T>();
        T* raw = owned.get();
        const size_t index = ServiceIndex<T>();
        services_.push_back({index, std::move(owned)});
        if (serviceByIndex_.size() <= index) serviceByIndex_.resize(index + 1, nullptr);
        serviceByIndex_[index] = raw;
        return *raw;
    }
    // Found by the type's index, without a search: systems ask for theirs many times a frame.
    template <class T>
    T* FindService() const {
        const size_t index = ServiceIndex<T>();
        return index < serviceByIndex_.size() ? static_cast<T*>(serviceByIndex_[index]) : nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);

    [[noreturn]] static void NoEngine();
    static inline Engine* current_ = nullptr;

    void RegisterRunning(Component* c);
    void UnregisterRunning(Component* c);
    // Takes `c` off the Update and/or LateUpdate lists (Component::Hook bits).
    void Unlist(Component* c, uint8_t hooks);
    void QueueDestroy(Object* o);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestroys();
    static void Compact(std::vector<Component*>& list, bool late);
    // A small number per service type, the same in every engine.
    static size_t NextServiceIndex();
    template <class T>
    static size_t ServiceIndex() {
        static const size_t index = NextServiceIndex();
        return index;
    }
    struct ServiceSlot {
        size_t index;
        std::shared_ptr<void> object;
    };

    TimeState time_;
    SceneManager scenes_;
    RoutineScheduler routines_;
    MainThreadQueue mainThread_;
    std::shared_ptr<Clock> clock_;
    std::vector<Component*> starts_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    bool updatesDirty_ = false;
    bool lateDirty_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    Signal<> hooks_[static_cast<int>(FrameStage::kCount)];
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
    std::vector<ServiceSlot> services_;  // in the order they were made; destroyed newest first
    std::vector<void*> serviceByIndex_;  // the live ones by ServiceIndex
};

}  // namespace lw
