#pragma once
// Runs the tweens of one engine. It is made on the first use of a tween and hooks itself into the
// engine's frame after the routines (FrameStage::AfterRoutines); the hook owns it, so it lives exactly as
// long as its engine and a test that makes a fresh engine gets a fresh manager with no tweens.
//
// Tweens sit in blocks of reusable slots: making a tween takes a free slot, a dead tween's slot is
// reused after the frame in which it died, and a running frame allocates nothing. Handles carry the
// manager's serial number, the slot and its generation, so a handle outliving its tween, or its engine,
// finds nothing.

#include <cstdint>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace lw {

class Engine;
class Object;

namespace detail {
struct TweenData;
enum class Kind : uint8_t;
}  // namespace detail

class TweenManager {
public:
    // The running engine's manager, made on first use.
    static TweenManager& Get();
    // The running engine's manager if it was made already, else null.
    static TweenManager* TryGet();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Shakes draw their randomness from here; a new manager is seeded with 1.
    void Seed(uint32_t seed) { random_.seed(seed); }
    std::mt19937& random() { return random_; }

    // Kills every tween bound to `target` (by SetTarget or a shortcut on it, also inside sequences; for a
    // game object, also those bound to its components). With `complete`, each jumps to its end first.
    // Returns how many tweens (outermost sequences count once) were killed.
    int KillTweensOf(const Object* target, bool complete = false);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;

    // Live tweens that run on their own (sequences count once, their steps not at all).
    int activeCount() const;
    // Slots made so far: it grows only with the number of tweens alive at once.
    int slotCount() const { return static_cast<int>(blocks_.size() * kBlockSize); }

    // ---- used by the handles and factories of the tween library -------------------------------------
    static TweenManager* FindBySerial(uint32_t serial);
    detail::TweenData* Resolve(uint32_t slot, uint32_t generation);
    detail::TweenData& Data(uint32_t slot);
    const detail::TweenData& Data(uint32_t slot) const;
    detail::TweenData& Create(detail::Kind kind);
    Tween HandleOf(const detail::TweenData& t) const;
    Sequence SequenceHandleOf(const detail::TweenData& t) const;
    void Kill(detail::TweenData& t, bool complete);
    void Complete(detail::TweenData& t);
    void Restart(detail::TweenData& t, bool includeDelay);
    void Goto(detail::TweenData& t, double seconds, bool andPlay);
    // Captures the start and end values (when the tween starts, or at once for From).
    void Capture(detail::TweenData& t);
    // Turns a value tween that has not started around and shows its new start value at once.
    void From(detail::TweenData& t, bool relative);
    // Whether `child` may join sequence `s` (logs the reason when not), and adding it at `at`.
    bool Nestable(const detail::TweenData& s, const detail::TweenData& child) const;
    bool Nest(detail::TweenData& s, detail::TweenData& child, double at);
    void ShiftItems(detail::TweenData& s, double by);

private:
    static constexpr uint32_t kBlockSize = 256;
    TweenManager(Engine& engine, uint32_t serial);

    void Update(float deltaTime, float unscaledDeltaTime);
    void Step(detail::TweenData& t, float dt);
    // Binding checks before a tween renders: false when its target or link is gone (or the link says to
    // die on deactivation). `held` is set when a PauseOnDisable link holds it this frame.
    bool BindingsHold(detail::TweenData& t, bool& held);
    void Start(detail::TweenData& t);
    bool Advance(detail::TweenData& t, double position, bool events);
    bool GotoValue(detail::TweenData& t, double position, bool events);
    bool AdvanceSequence(detail::TweenData& s, double position, bool events);
    bool RenderTimeline(detail::TweenData& s, double from, double to, bool events);
    bool SeekChild(detail::TweenData& child, double local, bool events);
    // Back to the start values without callbacks: a whole tween, or only the steps of a sequence.
    bool Rewind(detail::TweenData& t);
    bool RewindSteps(detail::TweenData& s);
    bool Render(detail::TweenData& t, int loop, double loopTime);
    void Release(detail::TweenData& t);
    void Recycle(detail::TweenData& t);
    bool Matches(const detail::TweenData& t, const Object* target, const GameObject* asObject) const;
    bool Alive(const detail::TweenData& t, uint32_t generation) const;

    Engine* engine_;
    uint32_t serial_;
    std::vector<std::unique_ptr<detail::TweenData[]>> blocks_;
    std::vector<uint32_t> free_;
    std::vector<detail::TweenData*> active_;  // tweens that run on their own, in creation order
    std::vector<detail::TweenData*> dead_;    // killed; their slots return to free_ after the frame
    bool activeDirty_ = false;                // active_ holds a killed or nested tween
    std::mt19937 random_{1};
};

}  // namespace lw
