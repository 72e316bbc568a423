/*
 * Runs one blocking Send on a worker thread and hands its answer to a polling thread. Finish
 * writes the answer under the mutex and then sets the flag; Result looks at the answer only after
 * seeing the flag, so it needs no lock.
 */
#include "services/HttpRequestTask.h"

namespace lw {

namespace {
const HttpResponse& PendingResponse() {
    static const HttpResponse pending{0, {}, "pending"};
    return pending;
}
}  // namespace

HttpRequestTask::HttpRequestTask(HttpClient& client, HttpRequest request) {
    worker_ = lw::jthread([this, &client, request = std::move(request)](lw::stop_token stop) {
        Finish(client.Send(request, stop));
    });
}

std::unique_ptr<HttpRequestTask> HttpRequestTask::Finished(HttpResponse response) {
    std::unique_ptr<HttpRequestTask> task(new HttpRequestTask());
    task->Finish(std::move(response));
    return task;
}

HttpRequestTask::~HttpRequestTask() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

const HttpResponse& HttpRequestTask::Result() const {
    return IsDone() ? result_ : PendingResponse();
}

bool HttpRequestTask::WaitFor(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, limit, [this] { return IsDone(); });
}

void HttpRequestTask::Cancel() {
    worker_.request_stop();
}

void HttpRequestTask::Finish(HttpResponse response) {
    {
        std::lock_guard lock(mutex_);
        result_ = std::move(response);
        // Set under the mutex, so a waiter cannot test the flag, miss the notification and sleep
        // through it.
        done_.store(true, std::memory_order_release);
    }
    finished_.notify_all();
}

}  // namespace lw
