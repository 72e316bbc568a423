#pragma once
// One HTTP request in flight, polled from the main thread: start it, check IsDone() on later frames, then
// read Result(). The answer is never pushed through a callback, so no game code runs off the main thread
// and nothing needs marshalling back to it.
//
// Destroying a task that is still running cancels its request and joins the worker thread (promptly: the
// client aborts the exchange). The client that runs the task must outlive it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/StdCompat.h"
#include "services/HttpClient.h"

namespace lw {

class HttpRequestTask {
public:
    // Starts `request` on a worker thread at once.
    HttpRequestTask(HttpClient& client, HttpRequest request);
    // A task that already holds its answer (offline paths, test doubles).
    static std::unique_ptr<HttpRequestTask> Finished(HttpResponse response);

    ~HttpRequestTask();
    HttpRequestTask(const HttpRequestTask&) = delete;
    HttpRequestTask& operator=(const HttpRequestTask&) = delete;

    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // The answer once IsDone(); before that a status-0 response with the error "pending".
    const HttpResponse& Result() const;
    // Blocks until done or `limit` has passed; returns IsDone(). For tests and shutdown, not for frames.
    bool WaitFor(std::chrono::milliseconds limit) const;
    // Ends the request early; it finishes soon after with status 0 and the error "canceled".
    void Cancel();

private:
    HttpRequestTask() = default;
    void Finish(HttpResponse response);

    HttpResponse result_;
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    lw::jthread worker_;  // last: stopped and joined before the members it writes go away
};

}  // namespace lw
