#pragma once
// The events waiting for upload, kept in the key-value store so that none is lost when the network is
// down, an upload fails or the game is killed. Each event is one entry ("AnalyticsQueue.<n>", its JSON
// text) written in the same atomic batch as the queue's end marker, so an event is either wholly queued
// or not at all; uploaded events are dropped by moving the start marker past them first, so a kill in
// the middle never sends an acknowledged event again.
//
// The queue also lives in memory: when the store refuses a write (a full disk), the event still waits
// for upload in this run, after one error line.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw {

class KeyValueStore;

class AnalyticsQueue {
public:
    static constexpr std::string_view kHeadKey = "AnalyticsQueue.head";  // the first event still queued
    static constexpr std::string_view kNextKey = "AnalyticsQueue.next";  // the number the next event gets
    static std::string EntryKey(uint64_t id);

    // Reads what an earlier run left queued. `store` may be null (nothing is kept across runs).
    explicit AnalyticsQueue(KeyValueStore* store);

    // Queues one event's JSON text; returns its number.
    uint64_t Push(std::string eventJson);
    // Up to `max` of the oldest events, oldest first.
    std::vector<std::pair<uint64_t, std::string>> Peek(size_t max) const;
    // Drops every event up to and including number `id`.
    void DropThrough(uint64_t id);

    size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }

private:
    KeyValueStore* store_;
    uint64_t head_ = 0;
    uint64_t next_ = 0;
    std::deque<std::pair<uint64_t, std::string>> events_;
    bool reportedFailure_ = false;
};

}  // namespace lw
