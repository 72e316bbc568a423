/*
 * Sends the queue's oldest events in batches, one request at a time, driven by repeated calls to
 * Update. Each call first settles a finished request through Finish, then starts the next if
 * events wait and the retry time has come. Events stay in the queue while they travel and leave it
 * only on status 200. The queue is held by reference and must outlive the uploader.
 */
#include "services/AnalyticsUploader.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/AnalyticsQueue.h"

namespace lw {

AnalyticsUploader::AnalyticsUploader(Options options, AnalyticsQueue& queue)
    : options_(std::move(options)), queue_(queue) {}

AnalyticsUploader::~AnalyticsUploader() = default;

std::string AnalyticsUploader::Body(const std::string& apiKey, const std::vector<std::string>& events) {
    std::string body = "{\"api_key\":";
    // Dumped as JSON so that quotes or backslashes in the key are escaped. The events are JSON
    // text already and are joined as they are.
    body += nlohmann::json(apiKey).dump();
    body += ",\"events\":[";
    for (size_t i = 0; i < events.size(); ++i) {
        if (i) body += ',';
        body += events[i];
    }
    body += "]}";
    return body;
}

void AnalyticsUploader::Update(double now) {
    if (task_) {
        if (!task_->IsDone()) return;
        Finish(now);
    }
    if (options_.url.empty() || !options_.http || queue_.empty() || now < nextTry_) return;
    auto batch = queue_.Peek(options_.batchSize);
    std::vector<std::string> texts;
    texts.reserve(batch.size());
    for (auto& [id, text] : batch) texts.push_back(std::move(text));
    // The number is kept, not the count: the queue may drop old events while the request runs, and
    // a count would then remove events that were never sent.
    lastInBatch_ = batch.back().first;
    HttpRequest request;
    request.method = "POST";
    request.url = options_.url;
    request.body = Body(options_.apiKey, texts);
    request.headers = {{"Content-Type", "application/json"}};
    request.timeout = options_.timeout;
    task_ = options_.http->Start(std::move(request));
    if (task_->IsDone()) Finish(now);  // an answer without a network (offline paths, test doubles)
}

void AnalyticsUploader::Finish(double now) {
    const HttpResponse& answer = task_->Result();
    if (answer.status == 200) {
        queue_.DropThrough(lastInBatch_);
        failures_ = 0;
        nextTry_ = now;
        ++sent_;
    } else {
        ++failures_;
        // With the default 2 and 60 seconds, failures in a row wait 2, 4, 8, 16, 32 and then 60
        // seconds.
        const double wait =
            std::min(options_.retryMaxSeconds, options_.retryMinSeconds * std::pow(2.0, failures_ - 1));
        nextTry_ = now + wait;
        // The status alone: an error body may quote the request, key included.
        Log::Info("analytics upload failed (" +
                  (answer.status ? "status " + std::to_string(answer.status) : std::string("no answer")) +
                  "); " + std::to_string(queue_.size()) + " events stay queued, next try in " +
                  std::to_string(static_cast<int>(wait)) + " s");
    }
    // Released last, because the answer read above is a reference obtained from the task.
    task_.reset();
}

}  // namespace lw
