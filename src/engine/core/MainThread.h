#pragma once
// Hands work from other threads to the main thread: Post may be called from any thread; the engine runs
// what was posted at the start of the next frame, in posting order.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace lw {

class MainThreadQueue {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(fn));
        hasPending_.store(true, std::memory_order_release);
    }
    // Main thread only.
    void RunPending() {
        // Nearly every frame has nothing posted: no lock for those.
        if (!hasPending_.load(std::memory_order_acquire)) return;
        {
            std::lock_guard lock(mutex_);
            hasPending_.store(false, std::memory_order_relaxed);
            if (pending_.empty()) return;
            running_.swap(pending_);
        }
        for (auto& fn : running_) fn();
        running_.clear();
    }

private:
    std::mutex mutex_;
    std::atomic<bool> hasPending_{false};
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

}  // namespace lw
