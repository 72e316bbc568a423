#pragma once
// The record behind a tween handle. Internal to the tween library: game code goes through Tween,
// Sequence and the factories of Tweens.h. Records live in the manager's slot blocks and are reused; a
// handle finds its record by slot and generation, so a handle to a dead tween finds nothing.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace lw::detail {

inline constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

// Where the value goes. Custom uses the getter and setter; the others write a bound transform directly,
// which keeps the common shortcuts free of indirect calls.
enum class Property : uint8_t {
    Custom,
    Position,
    LocalPosition,
    Euler,
    LocalEuler,
    Rotation,
    LocalRotation,
    Scale,
    AnchoredPosition,
    SizeDelta,
};

// How progress becomes a value: a straight interpolation, a walk along precomputed offsets (shake and
// punch), or an interpolation with hops (jump).
enum class Shape : uint8_t { Lerp, Path, Jump };

enum class Kind : uint8_t { Value, Sequence };

struct TweenCallbacks {
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    void Clear() { onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr; }
};

// One entry of a sequence's timeline: a nested tween or a callback.
struct SequenceItem {
    double at = 0;
    uint32_t child = kNoSlot;  // kNoSlot: a callback
    std::function<void()> callback;
};

// Laid out by how often a running tween reads its fields: the first two cache lines every frame, the
// third for sequences and bound tweens, the fourth for custom getters and setters, the rest rarely.
// Records start on a cache line, so a tween reads as few lines as its kind needs.
struct alignas(64) TweenData {
    // Identity and state, read every frame.
    uint32_t slot = 0;
    uint32_t generation = 1;
    uint32_t parent = kNoSlot;  // the sequence that drives this tween
    bool alive = false;
    bool playing = true;
    bool captured = false;   // start and end values are known
    bool started = false;    // OnStart ran
    bool completed = false;  // reached the end of its last loop
    bool killing = false;

    Kind kind = Kind::Value;
    ValueType type = ValueType::Float;
    Property prop = Property::Custom;
    Shape shape = Shape::Lerp;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;
    int8_t axis = -1;  // a single component of the property (MoveY), or -1 for all of it
    bool relative = false;
    bool speedBased = false;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool hasTarget = false;
    bool hasBound = false;
    bool hasLink = false;

    // Timing and the values a running tween reads every frame.
    int loops = 1;  // -1: endless
    int completedLoops = 0;
    float duration = 0;  // of one loop; for a speed-based tween the speed until it starts
    float delay = 0;
    double delayElapsed = 0;
    double position = 0;  // seconds into the loops, delay excluded
    double loopTime = 0;  // seconds into the current loop
    TweenValue start, change;
    Ref<Transform> bound;                       // the transform a shortcut writes
    std::unique_ptr<TweenCallbacks> callbacks;  // made when the first callback is set

    // Bindings and the timeline, checked every frame by tweens that have them.
    Ref<Object> target;
    Ref<GameObject> targetObject;  // the target's object: its destruction is known at once
    Ref<GameObject> link;
    double seqPrev = -1;              // sequences: the local time rendered last (-1: before the start)
    double lastLocal = -1;            // as a nested tween: the parent-relative time it was last sent to
    std::vector<SequenceItem> items;  // sequences

    std::function<TweenValue()> getter;
    std::function<void(const TweenValue&)> setter;

    TweenValue end;
    TweenValue given;          // what the creator asked for: the end value, or the offset when relative
    TweenValue base;           // the value found at capture
    Quaternion startRotation;  // relative turns and shakes of a rotation compose onto it
    float jumpPower = 0;
    int jumps = 0;
    double lastInsert = 0;  // sequences: where Join puts the next tween
    std::string id;
    std::vector<Vector3> path;  // shake and punch offsets; the path ends back at zero

    bool endless() const { return loops < 0; }
    // One loop's length times the loops (infinite when endless).
    double TotalDuration() const {
        return endless() ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
    }
    // The time it takes inside a sequence: delay and every loop (an endless tween counts once).
    double Span() const { return delay + static_cast<double>(duration) * (loops < 0 ? 1 : loops); }
    TweenCallbacks& Callbacks() {
        if (!callbacks) callbacks = std::make_unique<TweenCallbacks>();
        return *callbacks;
    }
};

}  // namespace lw::detail
