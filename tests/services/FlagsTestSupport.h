#pragma once
// Shared by the flags, remote-config and development-server tests: a frame pump that waits for the
// network without sleeping blindly, a thread-safe line collector for the server's worker threads, and
// an HTTP client double whose answers the test releases.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/HttpClient.h"
#include "services/HttpRequestTask.h"

namespace lw::test {

// Runs frames until `done` holds or `limit` of wall time has passed; true when it held.
inline bool RunFramesUntil(Engine& engine, const std::function<bool()>& done,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        engine.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits on a plain flag written by another thread.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Lines written from any thread.
class LineCollector {
public:
    void Add(LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    }
    std::function<void(LogLevel, std::string_view)> Sink() {
        return [this](LogLevel level, std::string_view text) { Add(level, text); };
    }
    std::vector<LogCapture::Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    int Count(LogLevel level) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& l : lines_) n += l.level == level;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<LogCapture::Line> lines_;
};

// Answers every request with `answer`, but only once the test calls Release() (or the request is
// stopped, which answers "canceled" like the real client). Lets a test hold a fetch in flight.
class GatedHttpClient : public HttpClient {
public:
    explicit GatedHttpClient(HttpResponse answer, bool gated = true)
        : answer_(std::move(answer)), open_(!gated) {}

    HttpResponse Send(const HttpRequest& request, std::stop_token stop) override {
        // Registered before the lock is taken: it runs at once when the stop was already requested.
        std::stop_callback wake(stop, [this] {
            std::lock_guard inner(mutex_);
            changed_.notify_all();
        });
        std::unique_lock lock(mutex_);
        requests_.push_back(request);
        ++waiting_;
        changed_.wait(lock, [&] { return open_ || stop.stop_requested(); });
        --waiting_;
        if (!open_) return HttpResponse{0, {}, "canceled"};
        return answer_;
    }

    void SetAnswer(HttpResponse answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    void Release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    std::vector<HttpRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    HttpResponse answer_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool open_;
    int waiting_ = 0;
    std::vector<HttpRequest> requests_;
};

}  // namespace lw::test
