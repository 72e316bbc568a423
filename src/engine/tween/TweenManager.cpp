/*
 * Plays tweens and sequences for an engine, one step per frame. A frame hook calls Update, which
 * steps the top-level records; Step checks the bound objects, spends the delay, captures the start
 * value and advances, ending in a write to the property or, for a sequence, in seeks of its
 * children. Records sit in fixed blocks and are named by slot and generation, so a stale handle
 * resolves to nothing. Callbacks may kill the tween that is running, so the generation is checked
 * again after them. Killing only marks a record; its slot is reused at the end of Update, which
 * keeps references good until then.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenData.h"

namespace lw {

using detail::Kind;
using detail::kNoSlot;
using detail::Property;
using detail::SequenceItem;
using detail::Shape;
using detail::TweenData;
using detail::TweenValue;
using detail::ValueType;

namespace {

// Managers alive now, one per engine. Each removes itself when its engine's hook list drops it.
std::vector<TweenManager*>& LiveManagers() {
    static std::vector<TweenManager*> live;
    return live;
}
// Raised before use, so the first manager gets 1 and 0 stays free to mean no manager.
uint32_t g_lastSerial = 0;

// These properties are tweened as three angles but written as a rotation, so Capture and Write
// treat them apart.
bool IsEuler(Property p) {
    return p == Property::Euler || p == Property::LocalEuler;
}

// How many entries of v count for a type; Distance must not sum beyond them.
int Components(ValueType type) {
    switch (type) {
        case ValueType::Float:
        case ValueType::Int:
            return 1;
        case ValueType::Vector2:
            return 2;
        case ValueType::Vector3:
            return 3;
        case ValueType::Color:
        case ValueType::Quaternion:
            return 4;
    }
    return 4;
}

Quaternion AsQuaternion(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2], v.v[3]};
}
Vector3 AsVector3(const TweenValue& v) {
    return {v.v[0], v.v[1], v.v[2]};
}

// The rotation `q` applied `k` times (through its angle and axis, so k may be large).
Quaternion Power(Quaternion q, int k) {
    // Turns the angle and leaves the axis alone. For a quarter turn w is 0.7071, so half is 45
    // degrees, and k = 3 gives 2 * 45 * 3 = 270 degrees about the same axis.
    if (k == 0) return Quaternion::Identity();
    q = q.Normalized();
    float w = std::clamp(q.w, -1.0f, 1.0f);
    float half = std::acos(w);
    float s = std::sin(half);
    // Near w = 1 or -1 the turn is nothing or a full circle and has no usable axis; dividing by s
    // would blow up.
    if (std::fabs(s) < 1e-6f) return Quaternion::Identity();
    Vector3 axis{q.x / s, q.y / s, q.z / s};
    return Quaternion::AngleAxis(2 * half * Mathf::Rad2Deg * static_cast<float>(k), axis);
}

// The property's value right now. A custom tween without a getter, or a transform that is gone,
// gives a default value instead of failing.
TweenValue Read(const TweenData& t) {
    if (t.prop == Property::Custom) return t.getter ? t.getter() : TweenValue{};
    Transform* tr = t.bound.get();
    if (!tr) return {};
    TweenValue full;
    switch (t.prop) {
        case Property::Custom:
            break;
        case Property::Position:
            full = detail::Pack(tr->position());
            break;
        case Property::LocalPosition:
            full = detail::Pack(tr->localPosition());
            break;
        case Property::Euler:
            full = detail::Pack(tr->eulerAngles());
            break;
        case Property::LocalEuler:
            full = detail::Pack(tr->localEulerAngles());
            break;
        case Property::Rotation:
            full = detail::Pack(tr->rotation());
            break;
        case Property::LocalRotation:
            full = detail::Pack(tr->localRotation());
            break;
        case Property::Scale:
            full = detail::Pack(tr->localScale());
            break;
        case Property::AnchoredPosition:
            // The cast is unchecked: this property and SizeDelta may only be given to tweens bound
            // to a RectTransform.
            full = detail::Pack(static_cast<RectTransform*>(tr)->anchoredPosition());
            break;
        case Property::SizeDelta:
            full = detail::Pack(static_cast<RectTransform*>(tr)->sizeDelta());
            break;
    }
    // A single-axis tween runs as one number kept in v[0]: axis 1 of (3, 7, 2) gives 7. Merge puts
    // it back in its place.
    if (t.axis >= 0) return {{full.v[t.axis], 0, 0, 0}};
    return full;
}

// With an axis, the other components keep what they hold at this moment, so separate tweens can
// drive x and y of one property without undoing each other.
Vector3 Merge(Vector3 current, const TweenValue& v, int axis) {
    if (axis < 0) return AsVector3(v);
    (axis == 0 ? current.x : axis == 1 ? current.y : current.z) = v.v[0];
    return current;
}
Vector2 Merge(Vector2 current, const TweenValue& v, int axis) {
    if (axis < 0) return {v.v[0], v.v[1]};
    (axis == 0 ? current.x : current.y) = v.v[0];
    return current;
}

// Relative turns and shakes compose onto the rotation found at the start, so that turning past 180
// degrees or about several axes never depends on how the start decomposes into angles.
Quaternion EulerRotation(const TweenData& t, const TweenValue& v) {
    if (t.relative || t.shape == Shape::Path) {
        // Only the distance from the value found at the start is applied. With base y = 30 and a
        // relative turn of 360, halfway v is 210 and the offset 180, a turn that a plain target
        // angle could not tell from its equivalents.
        Vector3 offset = AsVector3(v) - AsVector3(t.base);
        return t.startRotation * Quaternion::Euler(offset);
    }
    return Quaternion::Euler(AsVector3(v));
}

// `tr` may be null only for a custom tween; the other cases use it unchecked, so Render looks it
// up first.
void Write(TweenData& t, Transform* tr, const TweenValue& v) {
    switch (t.prop) {
        case Property::Custom:
            if (t.setter) t.setter(v);
            break;
        case Property::Position:
            // A whole-vector write skips reading the world position, which Merge would ignore
            // anyway.
            tr->SetPosition(t.axis < 0 ? AsVector3(v) : Merge(tr->position(), v, t.axis));
            break;
        case Property::LocalPosition:
            tr->SetLocalPosition(Merge(tr->localPosition(), v, t.axis));
            break;
        case Property::Euler:
            tr->SetRotation(EulerRotation(t, v));
            break;
        case Property::LocalEuler:
            tr->SetLocalRotation(EulerRotation(t, v));
            break;
        case Property::Rotation:
            tr->SetRotation(AsQuaternion(v));
            break;
        case Property::LocalRotation:
            tr->SetLocalRotation(AsQuaternion(v));
            break;
        case Property::Scale:
            tr->SetLocalScale(Merge(tr->localScale(), v, t.axis));
            break;
        case Property::AnchoredPosition: {
            auto* rt = static_cast<RectTransform*>(tr);
            rt->SetAnchoredPosition(Merge(rt->anchoredPosition(), v, t.axis));
            break;
        }
        case Property::SizeDelta: {
            auto* rt = static_cast<RectTransform*>(tr);
            rt->SetSizeDelta(Merge(rt->sizeDelta(), v, t.axis));
            break;
        }
    }
}

TweenValue Add(const TweenData& t, const TweenValue& a, const TweenValue& b) {
    if (t.type == ValueType::Quaternion) return detail::Pack(AsQuaternion(a) * AsQuaternion(b));
    TweenValue r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + b.v[i];
    return r;
}

// The change from a to b: a difference, or for rotations the turn that takes a to b.
TweenValue Difference(const TweenData& t, const TweenValue& a, const TweenValue& b) {
    // Chosen so that a * change gives b, the order in which Interpolate puts it back together.
    if (t.type == ValueType::Quaternion) return detail::Pack(AsQuaternion(a).Inverse() * AsQuaternion(b));
    TweenValue r;
    for (int i = 0; i < 4; ++i) r.v[i] = b.v[i] - a.v[i];
    return r;
}

// Length of the whole change, used to turn a speed into a duration. Needs start, end and change to
// be set already.
float Distance(const TweenData& t) {
    if (t.type == ValueType::Quaternion) return Quaternion::Angle(AsQuaternion(t.start), AsQuaternion(t.end));
    float sum = 0;
    for (int i = 0, n = Components(t.type); i < n; ++i) sum += t.change.v[i] * t.change.v[i];
    return std::sqrt(sum);
}

// The value at eased progress `e` of loop `k` (k counts only for incremental loops).
TweenValue Interpolate(const TweenData& t, float e, int k) {
    if (t.type == ValueType::Quaternion) {
        Quaternion change = AsQuaternion(t.change);
        // A turn by nothing (a character stepping to a point it already faces) stays where it started.
        if (change.x == 0 && change.y == 0 && change.z == 0) return t.start;
        // Loop k begins where loop k - 1 ended: the start turned k times by the whole change.
        Quaternion from = AsQuaternion(t.start) * Power(change, k);
        return detail::Pack(Quaternion::Slerp(from, from * change, e));
    }
    TweenValue r;
    // Whole loops simply add to the progress: start 10, change 5, e = 0.5 in loop 2 gives 10 + 5 *
    // 2.5 = 22.5. Progress is not clamped, so an e beyond 1 goes past the end value.
    float f = e + static_cast<float>(k);
    for (int i = 0; i < 4; ++i) r.v[i] = t.start.v[i] + t.change.v[i] * f;
    if (t.type == ValueType::Int) r.v[0] = std::round(r.v[0]);
    return r;
}

// Offsets walked in equal time slices from zero through every point; the last point is zero again.
Vector3 PathAt(const std::vector<Vector3>& path, float e) {
    if (path.empty()) return {};
    const int n = static_cast<int>(path.size());
    // With 4 points, e = 0.6 gives at = 2.4: 40 percent of the way from path[1] to path[2]. The
    // clamp keeps an e outside 0 to 1 from indexing outside the points.
    float at = std::clamp(e, 0.0f, 1.0f) * n;
    // At e = 1 `at` equals n; the min keeps the last slice, whose fraction is then 1, so the path
    // ends exactly on its last point.
    int i = std::min(static_cast<int>(at), n - 1);
    Vector3 from = i == 0 ? Vector3{} : path[i - 1];
    return Vector3::LerpUnclamped(from, path[i], at - i);
}

// A straight line to the end with a parabolic hop of height jumpPower per jump on top.
Vector3 JumpAt(const TweenData& t, float e) {
    Vector3 from = AsVector3(t.start), to = AsVector3(t.end);
    Vector3 p = Vector3::LerpUnclamped(from, to, e);
    // With 2 jumps, e = 0.25 gives phase 0.5 and hop 0.5, so 4 * jumpPower * 0.25 adds the full
    // height. Only the hop is clamped; the straight line may still overshoot.
    float phase = std::clamp(e, 0.0f, 1.0f) * t.jumps;
    float hop = phase - std::floor(phase);
    if (e >= 1) hop = 0;
    p.y += 4 * t.jumpPower * hop * (1 - hop);
    return p;
}

}  // namespace

// ---- the manager of an engine ---------------------------------------------------------------------

TweenManager::TweenManager(Engine& engine, uint32_t serial) : engine_(&engine), serial_(serial) {
    LiveManagers().push_back(this);
}

TweenManager::~TweenManager() {
    std::erase(LiveManagers(), this);
}

// Finds the current engine's manager without making one; null when there is no engine or nothing
// has asked for a manager yet.
TweenManager* TweenManager::TryGet() {
    Engine* engine = Engine::TryGet();
    if (!engine) return nullptr;
    for (TweenManager* m : LiveManagers())
        if (m->engine_ == engine) return m;
    return nullptr;
}

TweenManager& TweenManager::Get() {
    if (TweenManager* m = TryGet()) return *m;
    Engine& engine = Engine::Get();
    // The engine's hook list owns the manager: it goes when the engine goes, never before.
    std::shared_ptr<TweenManager> owned(new TweenManager(engine, ++g_lastSerial));
    // The lambda's copy of `owned` keeps the manager alive after this function returns, which is
    // what makes the returned reference good.
    engine.AddFrameHook(FrameStage::AfterRoutines, [owned] {
        const TimeState& time = owned->engine_->time();
        owned->Update(time.deltaTime, time.unscaledDeltaTime);
    });
    return *owned;
}

// Handles store the serial instead of a pointer. A handle that outlives its engine finds nothing
// here rather than the manager of a later engine.
TweenManager* TweenManager::FindBySerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (TweenManager* m : LiveManagers())
        if (m->serial_ == serial) return m;
    return nullptr;
}

// No range check: the slot must come from a record or have passed Resolve. Adding a block moves
// only the block pointers, so references to records survive growth.
TweenData& TweenManager::Data(uint32_t slot) {
    return blocks_[slot / kBlockSize][slot % kBlockSize];
}

const TweenData& TweenManager::Data(uint32_t slot) const {
    return blocks_[slot / kBlockSize][slot % kBlockSize];
}

// Turns a handle's numbers into a record; null when the slot was never made, is dead, or now holds
// a later tween.
TweenData* TweenManager::Resolve(uint32_t slot, uint32_t generation) {
    if (slot >= blocks_.size() * kBlockSize) return nullptr;
    TweenData& t = Data(slot);
    return t.alive && t.generation == generation ? &t : nullptr;
}

// Asked after callbacks, when `t` may have been killed. Reading it is still fine then, since
// Recycle runs only at the end of Update.
bool TweenManager::Alive(const TweenData& t, uint32_t generation) const {
    return t.alive && t.generation == generation;
}

TweenData& TweenManager::Create(Kind kind) {
    if (free_.empty()) {
        auto base = static_cast<uint32_t>(blocks_.size() * kBlockSize);
        blocks_.push_back(std::make_unique<TweenData[]>(kBlockSize));
        // Pushed from the highest slot down, so that pop_back hands out the lowest first and
        // tweens made together lie together.
        for (uint32_t i = kBlockSize; i-- > 0;) {
            blocks_.back()[i].slot = base + i;
            free_.push_back(base + i);
        }
    }
    TweenData& t = Data(free_.back());
    free_.pop_back();
    t.alive = true;
    t.kind = kind;
    // A sequence plays its steps at their own pace unless an ease is set on it afterwards.
    if (kind == Kind::Sequence) t.ease = Ease::Linear;
    active_.push_back(&t);
    return t;
}

Tween TweenManager::HandleOf(const TweenData& t) const {
    return Tween(serial_, t.slot, t.generation);
}

Sequence TweenManager::SequenceHandleOf(const TweenData& t) const {
    return Sequence(serial_, t.slot, t.generation);
}

// Dead and newly nested records stay on the list until the next sweep, so they must be filtered
// out here.
int TweenManager::activeCount() const {
    int n = 0;
    for (const TweenData* t : active_)
        if (t->alive && t->parent == kNoSlot) ++n;
    return n;
}

// ---- the frame ------------------------------------------------------------------------------------

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Tweens made while this runs (in callbacks) wait for the next frame.
    const size_t n = active_.size();
    // The records are scattered over the slot blocks and rarely still in cache from the last frame: ask
    // for the hot lines of the first few at once, then for the next record while one runs.
    auto prefetch = [this](size_t i) {
        const char* record = reinterpret_cast<const char*>(active_[i]);
        __builtin_prefetch(record);
        __builtin_prefetch(record + 64);
        __builtin_prefetch(record + 128);
    };
    for (size_t i = 0; i < n && i < 4; ++i) prefetch(i);
    for (size_t i = 0; i < n; ++i) {
        // The first four records were asked for above, so the look-ahead begins with the fifth.
        if (i >= 3 && i + 1 < n) prefetch(i + 1);
        // Read by index each time: a callback that makes a tween can reallocate the list. Nothing
        // is erased until the loop is over, so the index stays right.
        TweenData* t = active_[i];
        // Nested tweens are skipped, since their sequence moves them; stepping them here as well
        // would advance them twice.
        if (t->alive && t->parent == kNoSlot) Step(*t, t->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    // Only a kill or a nesting takes a tween off the list; most frames see neither.
    if (activeDirty_) {
        std::erase_if(active_, [](const TweenData* t) { return !t->alive || t->parent != kNoSlot; });
        activeDirty_ = false;
    }
    // Only now can the slots of dead tweens be reused: nothing refers to them any more.
    for (TweenData* t : dead_) Recycle(*t);
    dead_.clear();
}

void TweenManager::Step(TweenData& t, float dt) {
    if (!t.playing || t.completed) return;
    bool held = false;
    // Checked before dt, so a playing tween whose object is gone is killed even while time stands
    // still.
    if (!BindingsHold(t, held)) return Kill(t, false);
    if (held || dt <= 0) return;
    double step = dt;
    if (t.delayElapsed < t.delay) {
        t.delayElapsed += step;
        if (t.delayElapsed < t.delay) return;
        // Time left over from the delay goes into the tween: delay 0.5, elapsed 0.4 and a step of
        // 0.2 leave 0.1 to play, so nothing is lost to the frame rate.
        step = t.delayElapsed - t.delay;
        t.delayElapsed = t.delay;
    }
    const uint32_t gen = t.generation;
    // Starting only after the delay means the start value is what the property holds then, unless
    // From has captured it earlier.
    if (!t.started) {
        Start(t);
        if (!Alive(t, gen)) return;
    }
    bool bound = Advance(t, t.position + step, true);
    if (!Alive(t, gen)) return;
    // Advance has already called onComplete, so the kill must not complete again.
    if (!bound || (t.completed && t.autoKill)) Kill(t, false);
}

// False means the tween has to die; `held` means it only waits this frame. An object on its way to
// destruction counts as gone although it can still be reached.
bool TweenManager::BindingsHold(TweenData& t, bool& held) {
    if (t.hasBound) {
        Transform* tr = t.bound.get();
        if (!tr || tr->gameObject().IsDestroying()) return false;
    }
    if (t.hasTarget) {
        if (!t.target.IsAlive()) return false;
        GameObject* go = t.targetObject.get();
        if (!go || go->IsDestroying()) return false;
    }
    if (t.hasLink) {
        GameObject* go = t.link.get();
        if (!go || go->IsDestroying()) return false;
        if (!go->activeInHierarchy()) {
            if (t.linkBehaviour == LinkBehaviour::KillOnDisable) return false;
            if (t.linkBehaviour == LinkBehaviour::PauseOnDisable) held = true;
        }
    }
    return true;
}

void TweenManager::Start(TweenData& t) {
    if (!t.captured) Capture(t);
    // Set before onStart runs, so a callback that seeks or completes this tween does not start it
    // a second time.
    t.started = true;
    // Steps are usually added in time order: sort (which takes a buffer) only when they are not.
    auto earlier = [](const SequenceItem& a, const SequenceItem& b) { return a.at < b.at; };
    // The stable sort keeps steps at equal times in the order they were added. RenderTimeline
    // relies on the time order to stop early.
    if (t.kind == Kind::Sequence && !std::is_sorted(t.items.begin(), t.items.end(), earlier))
        std::stable_sort(t.items.begin(), t.items.end(), earlier);
    if (t.callbacks && t.callbacks->onStart) t.callbacks->onStart();
}

// Must run once per tween: for a speed-based one it overwrites the speed held in `duration`, and a
// second run would read seconds as a speed.
void TweenManager::Capture(TweenData& t) {
    t.captured = true;
    if (t.kind != Kind::Value) return;
    TweenValue current = Read(t);
    // `base` keeps the value found even when From swaps start and end; EulerRotation measures
    // offsets from it.
    t.base = current;
    t.start = current;
    if (IsEuler(t.prop)) {
        Transform* tr = t.bound.get();
        t.startRotation =
            tr ? (t.prop == Property::Euler ? tr->rotation() : tr->localRotation()) : Quaternion{};
    }
    if (t.shape == Shape::Path) {
        // Path points are offsets from the start, so the end is the start and the change is
        // nothing.
        t.end = current;
    } else {
        t.end = t.relative ? Add(t, current, t.given) : t.given;
        if (IsEuler(t.prop) && !t.relative) {
            // An absolute turn takes the short way round on every axis.
            for (int i = 0; i < 3; ++i) {
                // From 350 to 10 the difference is -340, its remainder 20, so the end becomes 370
                // and the turn goes 20 degrees forward instead of 340 back.
                float d = std::remainder(t.end.v[i] - t.start.v[i], 360.0f);
                t.end.v[i] = t.start.v[i] + d;
            }
        }
    }
    t.change = Difference(t, t.start, t.end);
    if (t.speedBased && t.shape != Shape::Path) {
        // Until here `duration` holds units per second. A change of (3, 4, 0) is 5 long, so speed
        // 2 gives 2.5 seconds; a speed of 0 or less gives a zero duration.
        float speed = t.duration;
        t.duration = speed > 0 ? Distance(t) / speed : 0;
    }
}

void TweenManager::From(TweenData& t, bool relative) {
    t.relative = relative;
    Capture(t);
    // The value asked for becomes the start and the value found the end. Relative turns keep composing
    // onto the rotation found, which is now where they end.
    std::swap(t.start, t.end);
    // Worked out again after the swap, since Capture computed it for the opposite direction.
    t.change = Difference(t, t.start, t.end);
    // Shows the new start value at once, without waiting for the delay or the next frame.
    if (!GotoValue(t, 0, false)) Kill(t, false);
}

// Moves to an absolute position that excludes the delay. False means a bound object is gone and
// the caller has to kill the tween; callbacks may also have killed it, which callers check
// separately.
bool TweenManager::Advance(TweenData& t, double position, bool events) {
    return t.kind == Kind::Value ? GotoValue(t, position, events) : AdvanceSequence(t, position, events);
}

bool TweenManager::Render(TweenData& t, int loop, double loopTime) {
    Transform* tr = nullptr;
    if (t.hasBound) {
        // Looked up again here because Goto and Complete reach this point without checking the
        // bindings.
        tr = t.bound.get();
        if (!tr) return false;
    }
    // A zero duration has no progress to measure, so it counts as the end of the loop.
    float x = t.duration > 0 ? static_cast<float>(loopTime / t.duration) : 1.0f;
    // Mirrored before the ease, so the way back retraces the same curve. A yoyo of 2 loops
    // finishes in loop 1 with x = 1 turned to 0, back at its start value.
    if (t.loopType == LoopType::Yoyo && (loop & 1)) x = 1 - x;
    float e = Evaluate(t.ease, x);
    TweenValue v;
    switch (t.shape) {
        case Shape::Lerp:
            v = Interpolate(t, e, t.loopType == LoopType::Incremental ? loop : 0);
            break;
        case Shape::Path:
            v = detail::Pack(AsVector3(t.start) + PathAt(t.path, e));
            break;
        case Shape::Jump:
            v = detail::Pack(JumpAt(t, e));
            break;
    }
    Write(t, tr, v);
    return true;
}

bool TweenManager::GotoValue(TweenData& t, double position, bool events) {
    const double total = t.TotalDuration();
    position = std::clamp(position, 0.0, total);
    const int before = t.completedLoops;
    const bool wasComplete = t.completed;
    int loop = 0;
    double loopTime = 0;
    bool finished = false;
    // The end belongs to the last loop, not to the start of one more: with duration 2 and 3 loops,
    // position 6 gives loop 2 at time 2, while position 5 gives loop 2 at time 1.
    if (!t.endless() && position >= total) {
        loop = std::max(t.loops - 1, 0);
        loopTime = t.duration;
        finished = true;
        t.completedLoops = t.loops;
    } else if (t.loops == 1) {  // the common case needs no division
        loopTime = position;
        t.completedLoops = 0;
    } else if (t.duration <= 0) {  // endless and zero long: a loop per update
        loop = t.completedLoops;
        t.completedLoops = before + 1;
    } else {
        loop = static_cast<int>(std::floor(position / t.duration));
        loopTime = position - loop * static_cast<double>(t.duration);
        t.completedLoops = loop;
    }
    t.position = position;
    t.loopTime = loopTime;
    if (!Render(t, loop, loopTime)) return false;
    // Set both ways, so seeking back from the end clears it. All state is stored before the
    // callbacks run, so they see the new position.
    t.completed = finished;
    if (finished) t.playing = false;
    if (!events || !t.callbacks) return true;
    const uint32_t gen = t.generation;
    // Stays valid even if a callback kills the tween, because the callbacks are moved out only in
    // Recycle.
    detail::TweenCallbacks& cb = *t.callbacks;
    if (cb.onUpdate) {
        cb.onUpdate();
        // True although the tween is dead: false is kept for lost objects, and the callers look at
        // the generation themselves.
        if (!Alive(t, gen)) return true;
    }
    // One call per loop passed, so a long frame that goes from 1 to 4 completed loops makes three.
    // Going backwards makes none.
    for (int i = before; i < t.completedLoops && cb.onStepComplete; ++i) {
        cb.onStepComplete();
        if (!Alive(t, gen)) return true;
    }
    if (finished && !wasComplete && cb.onComplete) cb.onComplete();
    return true;
}

bool TweenManager::AdvanceSequence(TweenData& s, double position, bool events) {
    const double total = s.TotalDuration();
    const double d = s.duration;
    position = std::clamp(position, 0.0, total);
    // A sequence can only be played forward from a known state, so an earlier position is reached
    // by rewinding and replaying without callbacks.
    if (position < s.position) {
        // Going back: from the start again, quietly.
        if (!Rewind(s)) return false;
        events = false;
    }
    const uint32_t gen = s.generation;
    for (;;) {
        // A loop that ends this call ends exactly at d, so that rounding never holds time back.
        const double left = std::max(0.0, d - s.loopTime);
        // Splits the step at loop ends: with d = 2, loopTime 1.5 and 1.2 to go, this pass takes
        // 0.5 and the next one 0.7.
        const bool ends = position - s.position >= left;
        const double step = ends ? left : std::max(0.0, position - s.position);
        const double from = s.loopTime, to = ends ? d : s.loopTime + step;
        // The timeline runs through the sequence's ease and backwards in the odd loops of a yoyo.
        const bool back = s.loopType == LoopType::Yoyo && (s.completedLoops & 1);
        // A linear, unmirrored pass (most sequences) runs on the loop's own clock.
        const bool straight = s.ease == Ease::Linear && !back;
        // Maps the loop's clock to timeline time. In a backward linear loop with d = 2, time 0.5
        // gives x = 0.25, mirrored 0.75, so 1.5.
        auto local = [&](double lt) {
            if (straight) return lt;
            double x = d > 0 ? lt / d : 1;
            if (back) x = 1 - x;
            return d * Evaluate(s.ease, static_cast<float>(x));
        };
        // Where the timeline came from only tells its direction: forward for a straight pass (its local
        // time cannot decrease), so that needs no second evaluation.
        const double localTo = local(to);
        const double localFrom = straight ? localTo : local(from);
        if (!RenderTimeline(s, localFrom, localTo, events)) return false;
        if (!Alive(s, gen)) return true;
        s.loopTime = to;
        s.position += step;
        if (!ends) break;

        ++s.completedLoops;
        const bool last = !s.endless() && s.completedLoops >= s.loops;
        if (last) {
            // Replaces the sum of the steps, which may have drifted by rounding.
            s.position = total;
            s.completed = true;
            s.playing = false;
        }
        if (events && s.callbacks) {
            if (s.callbacks->onStepComplete) s.callbacks->onStepComplete();
            if (!Alive(s, gen)) return true;
            if (last && s.callbacks->onComplete) s.callbacks->onComplete();
            if (!Alive(s, gen)) return true;
        }
        if (last) break;
        s.loopTime = 0;
        // Steps go back to their start values before the next pass; an incremental sequence
        // restarts in the same way. A yoyo leaves them at the end, where its backward pass begins.
        if (s.loopType != LoopType::Yoyo) {
            if (!RewindSteps(s)) return false;
            // Below every valid time, so steps at time 0 count as newly reached.
            s.seqPrev = -1;
        }
        // An endless sequence of zero length does one loop per call, or this would never end.
        // Otherwise stop once the time is used up; a finite one of zero length runs on to its last
        // loop.
        if (d <= 0 ? s.endless() : position - s.position <= 0) break;
    }
    return true;
}

bool TweenManager::RenderTimeline(TweenData& s, double from, double to, bool events) {
    const uint32_t gen = s.generation;
    // Read before it is replaced: callbacks fire only between the previous timeline time and the
    // new one.
    const double prev = s.seqPrev;
    s.seqPrev = to;
    std::vector<SequenceItem>& items = s.items;
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            SequenceItem& item = items[i];
            if (item.at > to) break;
            if (item.child == kNoSlot) {
                // Excludes prev and includes `to`, so a callback exactly on a frame's edge fires
                // once, not again in the next frame.
                if (events && item.at > prev && item.callback) item.callback();
            } else {
                TweenData& child = Data(item.child);
                // Capped at the child's span: a child at 1 with span 2 is sought to 2 when the
                // timeline is at 4, and so rests at its end. A child that lost its object fails
                // the whole sequence.
                if (!SeekChild(child, std::min(to - item.at, child.Span()), events)) return false;
            }
            if (!Alive(s, gen)) return true;
        }
    } else {
        // Latest step first, so where steps share a property the earliest one writes last and its
        // value stays.
        for (size_t i = items.size(); i-- > 0;) {
            SequenceItem& item = items[i];
            if (item.child == kNoSlot) {
                if (events && item.at >= to && item.at < prev && item.callback) item.callback();
            } else {
                TweenData& child = Data(item.child);
                if (!child.captured) continue;  // never reached, nothing to take back
                // Steps later than `to` are taken back to 0, their start.
                if (!SeekChild(child, std::clamp(to - item.at, 0.0, child.Span()), events)) return false;
            }
            if (!Alive(s, gen)) return true;
        }
    }
    return true;
}

bool TweenManager::SeekChild(TweenData& child, double local, bool events) {
    // A child resting at its end or start costs nothing, and its bindings are not checked while it
    // rests.
    if (child.lastLocal == local) return true;
    // Filled in but not used: a child's link cannot pause it while the sequence runs on.
    bool held = false;
    if (!BindingsHold(child, held)) return false;
    child.lastLocal = local;
    // Inside its delay an uncaptured child has nothing to show. A captured one goes on, so that
    // running backwards restores its start value.
    if (local < child.delay && !child.captured) return true;
    const uint32_t gen = child.generation;
    // Started when the timeline first gets here, so it captures what the earlier steps left
    // behind.
    if (!child.started) {
        Start(child);
        if (!Alive(child, gen)) return true;
    }
    return Advance(child, std::max(0.0, local - child.delay), events);
}

bool TweenManager::RewindSteps(TweenData& s) {
    // Latest first, so that steps chained on one property leave the earliest step's start value.
    for (size_t i = s.items.size(); i-- > 0;) {
        const SequenceItem& item = s.items[i];
        if (item.child == kNoSlot) continue;
        TweenData& child = Data(item.child);
        if (!child.captured) continue;
        bool held = false;
        if (!BindingsHold(child, held)) return false;
        // The rewind below leaves the child where a seek to 0 would, so the next such seek can be
        // skipped.
        child.lastLocal = 0;
        if (!Rewind(child)) return false;
    }
    return true;
}

bool TweenManager::Rewind(TweenData& t) {
    // The seek to 0 writes the start value and updates the counters itself. Neither kind touches
    // `playing` or the delay, which are the caller's to set.
    if (t.kind == Kind::Value) return GotoValue(t, 0, false);
    if (!RewindSteps(t)) return false;
    t.position = 0;
    t.loopTime = 0;
    t.completedLoops = 0;
    t.completed = false;
    t.seqPrev = -1;
    return true;
}

// ---- control --------------------------------------------------------------------------------------

void TweenManager::Kill(TweenData& t, bool complete) {
    // `killing` stops an onKill callback that kills the same tween from coming back in here.
    if (!t.alive || t.killing) return;
    const uint32_t gen = t.generation;
    if (complete && !t.completed) {
        Complete(t);
        // Complete kills an auto-kill tween itself; going on would call onKill twice.
        if (!Alive(t, gen)) return;
    }
    t.killing = true;
    if (t.callbacks && t.callbacks->onKill) t.callbacks->onKill();
    Release(t);
}

// Children go with their sequence, but only the tween passed to Kill gets its onKill call.
void TweenManager::Release(TweenData& t) {
    if (!t.alive) return;
    t.alive = false;
    // Old handles stop matching at once, before the slot is reused. The counter skips 0 when it
    // wraps.
    if (++t.generation == 0) t.generation = 1;
    dead_.push_back(&t);
    activeDirty_ = true;
    for (const SequenceItem& item : t.items)
        if (item.child != kNoSlot) Release(Data(item.child));
}

void TweenManager::Recycle(TweenData& t) {
    // Keep what was allocated for the slot's next tween.
    const uint32_t slot = t.slot, generation = t.generation;
    // Moved out before the record is destroyed, which would free the buffers; clearing drops the
    // contents but keeps the capacity.
    auto callbacks = std::move(t.callbacks);
    if (callbacks) callbacks->Clear();
    auto items = std::move(t.items);
    items.clear();
    auto path = std::move(t.path);
    path.clear();
    std::string id = std::move(t.id);
    id.clear();
    // Made afresh in place: no second record to build and move from.
    std::destroy_at(&t);
    std::construct_at(&t);
    // The generation has to survive the rebuild, or old handles could match the next tween in this
    // slot.
    t.slot = slot;
    t.generation = generation;
    t.callbacks = std::move(callbacks);
    t.items = std::move(items);
    t.path = std::move(path);
    t.id = std::move(id);
    free_.push_back(slot);
}

void TweenManager::Complete(TweenData& t) {
    // A nested tween is refused, here as in Restart and Goto, because its position follows its
    // sequence.
    if (!t.alive || t.completed || t.parent != kNoSlot) return;
    const uint32_t gen = t.generation;
    t.delayElapsed = t.delay;
    if (!t.started) {
        Start(t);
        if (!Alive(t, gen)) return;
    }
    if (t.endless()) t.loops = t.completedLoops + 1;  // the end of the loop it is in
    // With events on, so the step callbacks of the loops still to come fire before onComplete.
    bool bound = Advance(t, t.TotalDuration(), true);
    if (!Alive(t, gen)) return;
    if (!bound || t.autoKill) Kill(t, false);
}

void TweenManager::Restart(TweenData& t, bool includeDelay) {
    if (!t.alive || t.parent != kNoSlot) return;
    // Only a started tween has moved anything. It stays started, so the restart reuses the
    // captured start value and does not call onStart again.
    if (t.started && !Rewind(t)) return Kill(t, false);
    // Needed even after Rewind: seeking a finite value tween of zero length to 0 lands on its end
    // and marks it completed.
    t.position = 0;
    t.loopTime = 0;
    t.completedLoops = 0;
    t.completed = false;
    t.seqPrev = -1;
    t.delayElapsed = includeDelay ? 0 : t.delay;
    t.playing = true;
}

// `seconds` leaves out the delay, and a negative value counts as 0. The jump itself is silent:
// landing on the end does not call onComplete, though an auto-kill tween is still killed.
void TweenManager::Goto(TweenData& t, double seconds, bool andPlay) {
    if (!t.alive || t.parent != kNoSlot) return;
    const uint32_t gen = t.generation;
    t.delayElapsed = t.delay;
    if (!t.started) {
        Start(t);
        if (!Alive(t, gen)) return;
    }
    bool bound = Advance(t, std::max(0.0, seconds), false);
    if (!Alive(t, gen)) return;
    if (!bound) return Kill(t, false);
    t.playing = andPlay && !t.completed;
    if (t.completed && t.autoKill) Kill(t, false);
}

// ---- building sequences ---------------------------------------------------------------------------

bool TweenManager::Nestable(const TweenData& s, const TweenData& child) const {
    if (&s == &child) {
        Log::Error("a sequence cannot contain itself");
        return false;
    }
    if (!child.alive) return false;
    if (child.parent != kNoSlot) {
        Log::Error("a tween can belong to one sequence only");
        return false;
    }
    // A tween made with From passes: it has captured its values but has not started.
    if (child.started) {
        Log::Error("a tween that has started cannot be added to a sequence");
        return false;
    }
    if (child.speedBased) {
        Log::Error("a speed-based tween cannot be added to a sequence: its duration is not known yet");
        return false;
    }
    return true;
}

bool TweenManager::Nest(TweenData& s, TweenData& child, double at) {
    if (!Nestable(s, child)) return false;
    if (child.endless()) {
        Log::Warning("an endless tween inside a sequence plays one loop");
        child.loops = 1;
    }
    // From now on Update skips the child, and the next sweep takes it off the active list.
    child.parent = s.slot;
    activeDirty_ = true;
    s.items.push_back(SequenceItem{std::max(0.0, at), child.slot, {}});
    // Grows only when the child ends later: a 3 second sequence given a child at 2 with span 2.5
    // becomes 4.5 long.
    s.duration = static_cast<float>(std::max<double>(s.duration, at + child.Span()));
    s.lastInsert = at;
    return true;
}

// Opens a gap of length `by` at the front of the timeline.
void TweenManager::ShiftItems(TweenData& s, double by) {
    for (SequenceItem& item : s.items) item.at += by;
    s.duration = static_cast<float>(s.duration + by);
}

// ---- queries and bulk kills -----------------------------------------------------------------------

bool TweenManager::Matches(const TweenData& t, const Object* target, const GameObject* asObject) const {
    // Given a GameObject, a tween on one of its components matches too; given a component, only
    // that very object does.
    auto hit = [&](const Object* o) {
        if (!o) return false;
        if (o == target) return true;
        if (asObject)
            if (auto* c = dynamic_cast<const Component*>(o)) return &c->gameObject() == asObject;
        return false;
    };
    if (t.hasTarget && hit(t.target.get())) return true;
    if (t.hasBound && hit(t.bound.get())) return true;
    // A match on a nested step, however deep, counts for the whole sequence.
    for (const SequenceItem& item : t.items)
        if (item.child != kNoSlot && Matches(Data(item.child), target, asObject)) return true;
    return false;
}

namespace {
// A tween noted together with its generation. The bulk kills collect first and kill afterwards,
// because kill callbacks may make tweens, which can reallocate active_, or kill others on the
// list.
struct Found {
    TweenData* data;
    uint32_t generation;
};
}  // namespace

// A sequence with one matching step is killed as a whole. Tweens that die through another's
// callback before their turn are not counted.
int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    const auto* asObject = dynamic_cast<const GameObject*>(target);
    std::vector<Found> found;
    for (TweenData* t : active_)
        if (t->alive && t->parent == kNoSlot && Matches(*t, target, asObject))
            found.push_back({t, t->generation});
    int n = 0;
    for (Found f : found)
        if (Alive(*f.data, f.generation)) Kill(*f.data, complete), ++n;
    return n;
}

// Compares the whole id of top-level tweens; ids on nested steps are not looked at.
int TweenManager::KillById(std::string_view id, bool complete) {
    std::vector<Found> found;
    for (TweenData* t : active_)
        if (t->alive && t->parent == kNoSlot && t->id == id) found.push_back({t, t->generation});
    int n = 0;
    for (Found f : found)
        if (Alive(*f.data, f.generation)) Kill(*f.data, complete), ++n;
    return n;
}

// Tweens made by callbacks during the call are not on the collected list and live on.
int TweenManager::KillAll(bool complete) {
    std::vector<Found> found;
    for (TweenData* t : active_)
        if (t->alive && t->parent == kNoSlot) found.push_back({t, t->generation});
    int n = 0;
    for (Found f : found)
        if (Alive(*f.data, f.generation)) Kill(*f.data, complete), ++n;
    return n;
}

// Paused and finished tweens that are still alive count as well, as do those waiting in their
// delay.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const auto* asObject = dynamic_cast<const GameObject*>(target);
    for (const TweenData* t : active_)
        if (t->alive && t->parent == kNoSlot && Matches(*t, target, asObject)) return true;
    return false;
}

}  // namespace lw
