/*
 * Builds a sequence's timeline by turning each call into a start time and placing a step there.
 * Two values in the record steer this: `duration` is where the next appended step goes, and
 * `lastInsert` is where a joined one goes, so the order of calls shapes the result. Each change
 * first passes Editable, and nesting and shifting are left to the manager.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace lw {

using detail::kNoSlot;
using detail::SequenceItem;
using detail::TweenData;

Sequence Sequence::Create() {
    TweenManager& m = TweenManager::Get();
    return m.SequenceHandleOf(m.Create(detail::Kind::Sequence));
}

// The sequence's record while it may still change: alive, not started, in no other sequence.
TweenData* Sequence::Editable() const {
    TweenData* s = Data();
    if (!s) return nullptr;
    if (s->started || s->parent != kNoSlot) {
        Log::Error("a sequence cannot change once it has started or sits in another sequence");
        return nullptr;
    }
    return s;
}

Sequence& Sequence::Insert(float seconds, const TweenBase& tween) {
    TweenData* s = Editable();
    // A slot number only has meaning within its own manager, so a tween of another manager is
    // ignored.
    TweenData* child = tween.manager_ == manager_ ? tween.Data() : nullptr;
    if (s && child) TweenManager::FindBySerial(manager_)->Nest(*s, *child, std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::Append(const TweenBase& tween) {
    if (TweenData* s = Editable()) Insert(s->duration, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
    if (TweenData* s = Editable()) Insert(static_cast<float>(s->lastInsert), tween);
    return *this;
}

Sequence& Sequence::Prepend(const TweenBase& tween) {
    TweenData* s = Editable();
    TweenData* child = tween.manager_ == manager_ ? tween.Data() : nullptr;
    if (!s || !child) return *this;
    TweenManager* m = TweenManager::FindBySerial(manager_);
    // Checked before anything moves, so a refused tween leaves no gap at the start.
    if (!m->Nestable(*s, *child)) return *this;
    // The shift comes first, or the new tween would be moved along with the old steps.
    m->ShiftItems(*s, child->Span());
    m->Nest(*s, *child, 0);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenData* s = Editable()) {
        // A gap has no item of its own. With a duration of 0.2, adding 0.1 gives 0.3, and a
        // following Join starts at 0.2, together with the gap.
        s->lastInsert = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenData* s = Editable()) {
        TweenManager::FindBySerial(manager_)->ShiftItems(*s, std::max(0.0f, seconds));
        s->lastInsert = 0;
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (TweenData* s = Editable()) {
        double at = std::max(0.0f, seconds);
        s->items.push_back(SequenceItem{at, kNoSlot, std::move(fn)});
        // Only a callback past the end lengthens the timeline: at 0.25 in a 0.5 second sequence
        // the duration stays 0.5.
        s->duration = static_cast<float>(std::max<double>(s->duration, at));
        s->lastInsert = at;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenData* s = Editable()) InsertCallback(s->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    return InsertCallback(0, std::move(fn));
}

}  // namespace lw
