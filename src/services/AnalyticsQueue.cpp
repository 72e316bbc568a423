/*
 * Keeps numbered event texts in a deque and mirrors them in the key-value store, one entry per
 * number plus a head and a next marker. Push appends at next_, Peek copies from the front, and
 * DropThrough removes from the front once events are uploaded or too many wait. Numbers in the
 * deque rise but may have gaps, so removal goes by number and not by count.
 */
#include "services/AnalyticsQueue.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "services/KeyValueStore.h"

namespace lw {

namespace {

uint64_t ReadCounter(const KeyValueStore& store, std::string_view key) {
    std::optional<std::string> text = store.GetString(key);
    if (!text) return 0;
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be a number: "12x" counts as 0, just like an absent key.
    if (ec != std::errc() || end != text->data() + text->size()) return 0;
    return value;
}

// A damaged marker must not make the game read millions of absent keys at start-up.
constexpr uint64_t kMaxQueued = 1'000'000;

}  // namespace

std::string AnalyticsQueue::EntryKey(uint64_t id) {
    return "AnalyticsQueue." + std::to_string(id);
}

AnalyticsQueue::AnalyticsQueue(KeyValueStore* store, size_t maxWaiting)
    : store_(store), maxWaiting_(std::max<size_t>(maxWaiting, 1)) {
    if (!store_) return;
    head_ = ReadCounter(*store_, kHeadKey);
    next_ = ReadCounter(*store_, kNextKey);
    if (next_ < head_ || next_ - head_ > kMaxQueued) {
        Log::Warning("analytics queue markers are damaged; starting an empty queue");
        // Numbering goes on from the higher marker, so a new event gets a number that neither
        // marker has passed: head 12 with next 5 makes both 12.
        head_ = next_ = std::max(head_, next_);
        return;
    }
    // An entry that is absent is skipped, and the others keep their numbers.
    for (uint64_t id = head_; id < next_; ++id)
        if (std::optional<std::string> text = store_->GetString(EntryKey(id)))
            events_.emplace_back(id, *text);
    DropOldestBeyond(maxWaiting_);
}

uint64_t AnalyticsQueue::Push(std::string eventJson) {
    // A full queue drops its oldest tenth at once rather than one event per push: fewer store writes.
    if (events_.size() >= maxWaiting_) DropOldestBeyond(maxWaiting_ - std::max<size_t>(maxWaiting_ / 10, 1));
    const uint64_t id = next_++;
    if (store_) {
        const bool kept =
            store_->SetStrings({{EntryKey(id), eventJson}, {std::string(kNextKey), std::to_string(next_)}});
        if (!kept && !reportedFailure_) {
            reportedFailure_ = true;
            Log::Error("analytics events cannot be kept in the store; they wait for upload in this run only");
        }
    }
    // The text is moved only now, because the store batch above needed its own copy.
    events_.emplace_back(id, std::move(eventJson));
    return id;
}

std::vector<std::pair<uint64_t, std::string>> AnalyticsQueue::Peek(size_t max) const {
    std::vector<std::pair<uint64_t, std::string>> out;
    for (size_t i = 0; i < events_.size() && i < max; ++i) out.push_back(events_[i]);
    return out;
}

void AnalyticsQueue::DropThrough(uint64_t id) {
    // An upload may be answered after its events were already dropped for space. Their numbers
    // then lie below head_, and the marker must not move back.
    if (id < head_) return;
    const uint64_t newHead = id + 1;
    // The marker first: a kill after it leaves at most a few unread entries behind, never a resend.
    if (store_) store_->SetStrings({{std::string(kHeadKey), std::to_string(newHead)}});
    while (!events_.empty() && events_.front().first <= id) {
        if (store_) store_->DeleteKey(EntryKey(events_.front().first));
        events_.pop_front();
    }
    head_ = newHead;
}

void AnalyticsQueue::DropOldestBeyond(size_t keep) {
    if (events_.size() <= keep) return;
    const size_t dropping = events_.size() - keep;
    if (droppedUnsent_ == 0)
        Log::Warning("analytics: more than " + std::to_string(maxWaiting_) +
                     " events wait for upload; the oldest are dropped unsent");
    droppedUnsent_ += dropping;
    // Dropping 3 events passes the number of the one at index 2, which DropThrough removes along
    // with those before it.
    DropThrough(events_[dropping - 1].first);
}

}  // namespace lw
