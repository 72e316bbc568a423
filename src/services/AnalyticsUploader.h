#pragma once
// Sends the queued analytics events to the ingestion address in batches, on the wire format of the
// development server and of DESIGN.md:
//
//   POST <url>  {"api_key":K,"events":[{"event_type":E,"event_properties":{...},"device_id":D,
//                "session_id":S,"time":ms,"insert_id":I,"backend":B}, ...]}
//   200 = accepted: the batch leaves the queue; anything else, or no answer: it stays queued
//
// One request at a time. After a failure the next try waits, doubling from retryMinSeconds up to
// retryMaxSeconds; a success sends the next batch at once. The API key travels in the body only: it is
// never logged, and failures are logged by status alone (an answer's body may echo the request).
//
// Main thread: Update() polls the request in flight and starts the next one.

#include <chrono>
#include <memory>
#include <string>

#include "services/HttpClient.h"
#include "services/HttpRequestTask.h"

namespace lw {

class AnalyticsQueue;

class AnalyticsUploader {
public:
    struct Options {
        std::string url;
        std::string apiKey;
        std::shared_ptr<HttpClient> http;  // must be set
        size_t batchSize = 50;
        double retryMinSeconds = 2;
        double retryMaxSeconds = 60;
        std::chrono::milliseconds timeout{10000};
    };

    AnalyticsUploader(Options options, AnalyticsQueue& queue);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // `now` is a monotonic time in seconds (the frame loop's unscaled time).
    void Update(double now);

    bool inFlight() const { return task_ != nullptr; }
    int failuresInARow() const { return failures_; }
    // When the next try may start (after a failure), in the time of Update.
    double nextTryAt() const { return nextTry_; }
    int batchesSent() const { return sent_; }

    // The request body for a batch of stored event texts (tests read it).
    static std::string Body(const std::string& apiKey, const std::vector<std::string>& events);

private:
    void Finish(double now);

    Options options_;
    AnalyticsQueue& queue_;
    std::unique_ptr<HttpRequestTask> task_;
    uint64_t lastInBatch_ = 0;
    int failures_ = 0;
    double nextTry_ = 0;
    int sent_ = 0;
};

}  // namespace lw
