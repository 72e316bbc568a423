#pragma once
// The events waiting for upload, kept in the key-value store so that none is lost when the network is
// down, an upload fails or the game is killed. Each event is one entry ("AnalyticsQueue.<n>", its JSON
// text) written in the same atomic batch as the queue's end marker, so an event is either wholly queued
// or not at all; uploaded events are dropped by moving the start marker past them first, so a kill in
// the middle never sends an acknowledged event again.
//
// The queue also lives in memory: when the store refuses a write (a full disk), the event still waits
// for upload in this run, after one error line.
//
// A player who never goes online must not pay for it without end: at most `maxWaiting` events wait (in
// memory and in the store); past that the oldest are dropped, with one warning line per run.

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

    // Events that wait at most, by default: about 200 levels' worth (a level raises some 45).
    static constexpr size_t kMaxWaiting = 10000;

    // Reads what an earlier run left queued (the latest `maxWaiting` of it). `store` may be null (nothing
    // is kept across runs).
    explicit AnalyticsQueue(KeyValueStore* store, size_t maxWaiting = kMaxWaiting);

    // Queues one event's JSON text; returns its number.
    uint64_t Push(std::string eventJson);
    // Up to `max` of the oldest events, oldest first.
    std::vector<std::pair<uint64_t, std::string>> Peek(size_t max) const;
    // Drops every event up to and including number `id`.
    void DropThrough(uint64_t id);

    size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    // Events dropped unsent in this run because too many waited.
    uint64_t droppedUnsent() const { return droppedUnsent_; }

private:
    // Drops the oldest events until at most `keep` wait.
    void DropOldestBeyond(size_t keep);

    KeyValueStore* store_;
    size_t maxWaiting_;
    uint64_t droppedUnsent_ = 0;
    uint64_t head_ = 0;
    uint64_t next_ = 0;
    std::deque<std::pair<uint64_t, std::string>> events_;
    bool reportedFailure_ = false;
};

}  // namespace lw
