#pragma once
// Runs routines. Each routine is bound to an owner: before each of its steps, the first one included,
// the scheduler checks that the owner still exists, that its object is active in the hierarchy and that it
// has not been deactivated since the routine started; otherwise the routine ends and runs nothing more.
// Sleeping routines wait in queues ordered by wake-up frame or time, so they cost nothing until due.

#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace lw {

class Component;
class GameObject;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` bound to a component (ends with the component or when its object goes inactive) or to
    // an object. A null owner runs nothing. The first step runs before Start returns.
    RoutineHandle Start(Routine routine, Component* owner, std::string tag = {});
    RoutineHandle Start(Routine routine, GameObject* owner, std::string tag = {});
    // A routine bound to nothing: it runs until it ends or is stopped.
    RoutineHandle StartUnbound(Routine routine, std::string tag = {});

    bool Stop(RoutineHandle handle);
    // Stops every routine with this tag; with an owner, only those bound to it. Returns how many.
    int StopByTag(std::string_view tag);
    int StopByTag(const Object* owner, std::string_view tag);
    // Stops every routine bound to this owner.
    int StopAll(const Object* owner);
    void StopEverything();

    bool IsRunning(RoutineHandle handle) const;
    int runningCount() const { return static_cast<int>(byId_.size()); }

    // The engine tells the scheduler the frame and times at the start of every frame...
    void BeginFrame(uint64_t frame, double time, double unscaledTime);
    // ...and then, after Update, resumes every routine that is due. A routine never resumes in the update
    // of the frame in which it started waiting.
    void Tick();

private:
    struct Record;
    struct TimedEntry {
        double wake;
        uint64_t seq;
        uint64_t frameQueued;
        Record* record;
        bool operator>(const TimedEntry& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
    };
    struct FrameEntry {
        uint64_t wake;
        uint64_t seq;
        Record* record;
        bool operator>(const FrameEntry& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
    };

    RoutineHandle Launch(Routine routine, Ref<Object> ownerComponent, Ref<GameObject> ownerObject, bool bound,
                         std::string tag);
    bool OwnerOk(const Record& r) const;
    void Step(Record* r);
    void Park(Record* r);
    void DrainTimed(std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>>& q, double now);
    void Finish(Record* r);
    void Cancel(Record* r);
    void Release(Record* r);

    std::unordered_map<uint64_t, Record*> byId_;
    std::vector<Record*> nextFrame_;  // the most common wait gets a plain list
    std::vector<Record*> stepping_;
    std::priority_queue<FrameEntry, std::vector<FrameEntry>, std::greater<>> frames_;
    std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>> seconds_;
    std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>> realSeconds_;
    std::vector<Record*> conditions_;
    uint64_t nextId_ = 0;
    uint64_t seq_ = 0;
    uint64_t frame_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
};

}  // namespace lw
