#pragma once
// Multicast events. Listeners run in the order they were added. Adding or removing listeners while the
// signal is being invoked is safe: a listener added during an invoke first runs on the next invoke, and a
// listener removed during an invoke is not called if its turn has not come yet.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lw {

// Identifies one added listener so it can be removed again (C++ callables cannot be compared).
struct ListenerToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    // `key` groups listeners so that an owner can remove all of its listeners at once (usually `this`).
    ListenerToken Add(Fn fn, const void* key = nullptr) { return Push(std::move(fn), key, false); }
    // Removed before it is called, so it runs at most once even if the signal is raised again inside it.
    ListenerToken AddOnce(Fn fn, const void* key = nullptr) { return Push(std::move(fn), key, true); }

    bool Remove(ListenerToken token) {
        for (auto& e : entries_)
            if (e->alive && e->id == token.id) return Kill(*e), Compact(), true;
        return false;
    }
    // Removes every listener added with `key`; returns how many.
    int RemoveByKey(const void* key) {
        int n = 0;
        for (auto& e : entries_)
            if (e->alive && key && e->key == key) Kill(*e), ++n;
        Compact();
        return n;
    }
    // Whether the listener added with `token` is still there (a one-time listener leaves as it runs).
    bool Has(ListenerToken token) const {
        if (!token) return false;
        for (const auto& e : entries_)
            if (e->alive && e->id == token.id) return true;
        return false;
    }
    void RemoveAll() {
        for (auto& e : entries_)
            if (e->alive) Kill(*e);
        Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();  // listeners added from here on wait for the next invoke
        for (size_t i = 0; i < n; ++i) {
            // Entries live on the heap and a removed entry keeps its callable until the outermost invoke
            // ends, so a listener may add or remove listeners, itself included, while it runs.
            Entry* e = entries_[i].get();
            if (!e->alive) continue;
            if (e->once) Kill(*e);
            e->fn(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    int ListenerCount() const { return count_; }
    bool Empty() const { return count_ == 0; }

private:
    struct Entry {
        uint64_t id;
        Fn fn;
        const void* key;
        bool once;
        bool alive;
    };

    ListenerToken Push(Fn fn, const void* key, bool once) {
        uint64_t id = ++nextId_;
        entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), key, once, true}));
        ++count_;
        return ListenerToken{id};
    }
    // Marks only; entries are erased by Compact once no invoke is walking the list.
    void Kill(Entry& e) {
        e.alive = false;
        --count_;
    }
    void Compact() {
        if (depth_ > 0 || count_ == static_cast<int>(entries_.size())) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 0;
    int depth_ = 0;
    int count_ = 0;
};

// A signal whose listeners are mostly wired up by content builders (button clicks, tutorial steps,
// character reactions); code may still add and remove its own listeners.
template <class... Args>
class WiredEvent : public Signal<Args...> {};

}  // namespace lw
