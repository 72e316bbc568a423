#pragma once
// The latest records of something that happens all the time (signals raised, sounds asked for, analytics
// events, haptics, notices shown), kept for a reader that takes them now and then: the driver. A reader
// that never comes costs at most `capacity` records; past that the oldest are dropped and counted, so
// the next reader can say how many it missed.

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace lw {

template <class T>
class RecentRecords {
public:
    explicit RecentRecords(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

    void Add(T record) {
        if (records_.size() >= capacity_) {
            records_.pop_front();
            ++dropped_;
        }
        records_.push_back(std::move(record));
    }

    // Every record kept, oldest first, and empties the record. `dropped` (when given) receives how many
    // were dropped since the last Take.
    std::vector<T> Take(size_t* dropped = nullptr) {
        std::vector<T> out(std::make_move_iterator(records_.begin()),
                           std::make_move_iterator(records_.end()));
        if (dropped) *dropped = dropped_;
        Clear();
        return out;
    }

    void Clear() {
        records_.clear();
        dropped_ = 0;
    }

    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    size_t capacity() const { return capacity_; }
    size_t dropped() const { return dropped_; }
    const std::deque<T>& records() const { return records_; }

private:
    size_t capacity_;
    std::deque<T> records_;
    size_t dropped_ = 0;
};

}  // namespace lw
