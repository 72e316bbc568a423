#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween: it has its own loops, delay,
// callbacks, target, and an ease over the whole timeline (Linear unless set). Steps are placed when they
// are added:
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::MoveY(t, 1, 0.2f))      // 0.0 - 0.2
//       .Join(Tweens::Scale(t, 1.2f, 0.2f))  // 0.0 - 0.2, with the step before
//       .AppendInterval(0.1f)                // 0.2 - 0.3
//       .Append(Tweens::MoveY(t, 0, 0.2f))   // 0.3 - 0.5
//       .InsertCallback(0.25f, [] { ... });
//
// A nested tween is driven by the sequence alone: it is no longer updated on its own, its own pause and
// kill are ignored, and its loops (an endless tween counts as one loop) and delay take their place on
// the timeline. A sequence cannot change once it has started, and a tween can only be added before it
// has started and while it belongs to no other sequence. When a nested tween's target is destroyed, the
// whole sequence dies with it (OnKill runs).
//
// Steps render in timeline order (and in reverse while a Yoyo loop plays back), so steps that chain on
// one property find each other's end values. Callbacks run when the playhead passes their time, in
// either direction.

#include "engine/tween/Tween.h"

namespace lw {

class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    // An empty sequence of the running engine (the same as Tweens::NewSequence()).
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const TweenBase& tween);
    // At the same time as the step added last.
    Sequence& Join(const TweenBase& tween);
    // At the start, after moving everything else later by the tween's length.
    Sequence& Prepend(const TweenBase& tween);
    // At `seconds` from the start; the timeline grows to fit it.
    Sequence& Insert(float seconds, const TweenBase& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

private:
    friend class TweenManager;
    Sequence(uint32_t manager, uint32_t slot, uint32_t generation)
        : TweenOptions(manager, slot, generation) {}
    detail::TweenData* Editable() const;
};

}  // namespace lw
