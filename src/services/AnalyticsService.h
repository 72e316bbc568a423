#pragma once
// The analytics back ends the game reports to, and where their events go. Three back ends, as the game's
// reporting code sees them:
//
//   product  every event with its properties (the one with an ingestion address and an API key)
//   app      the same events with every value as text
//   game     level progression: Start, Complete, Fail with the names "Game" and "Level_N"
//
// plus the social platform, which is only told that the app was activated.
//
// Every event of every back end is written as one JSON line to the local log (analytics.jsonl in the data
// folder), kept for the driver's "analytics" command when asked to, and, once the product back end is
// initialised with an ingestion address, queued in the key-value store and uploaded in batches
// (AnalyticsQueue, AnalyticsUploader). Nothing is lost offline, on a failed upload or on a kill; each event
// carries an insert_id that stays the same across retries, so a receiver can drop a second copy.
//
// The API key is a setting (never written in code): it goes into the upload's body and nowhere else, not
// into the log file and not into a log line.
//
// Process-wide, like the SDKs it stands for: configured by the program, reset by tests. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AnalyticsEvent.h"
#include "services/HttpClient.h"

namespace lw {

class AnalyticsQueue;
class AnalyticsUploader;
class KeyValueStore;

enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };
const char* ToString(ProgressionStatus status);

class AnalyticsService {
public:
    static constexpr std::string_view kDeviceIdKey = "AnalyticsDeviceId";
    static constexpr const char* kLogFileName = "analytics.jsonl";

    struct Config {
        KeyValueStore* store = nullptr;        // keeps the device id and the upload queue
        std::filesystem::path logFile;         // empty: no local log
        size_t maxLogBytes = 8 * 1024 * 1024;  // then the log moves to <file>.1 and starts anew
        bool keepForDriver = false;            // keep events for TakeRecorded()
        std::shared_ptr<HttpClient> http;      // null: the real client
        double retryMinSeconds = 2;
        double retryMaxSeconds = 60;
    };

    // Replaces any earlier configuration; events queued by an earlier run are read from the store.
    static void Configure(Config config);
    // No configuration, nothing recorded, no upload (tests).
    static void Reset();

    // Product back end.
    static void SetServerUrl(std::string url);
    static void SetLogging(bool on);
    static void SetTrackingSessionEvents(bool on);
    // Starts uploading (when a server address is set) with `apiKey`.
    static void Initialize(std::string apiKey);
    static void LogEvent(const std::string& name, const AnalyticsProperties& props = {});
    static std::string deviceId();
    static int64_t sessionId();

    // App back end: parameters are text.
    static void LogAppEvent(const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& parameters = {});

    // Game back end.
    static void InitializeGameAnalytics();
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02);

    // Social platform.
    static bool IsSocialInitialized();
    static void InitSocial(std::function<void()> onInitialized);
    static void ActivateApp();

    // Events since the last call (only while keepForDriver), oldest first: the latest kMaxRecorded of
    // them; `dropped` receives how many older ones were dropped meanwhile.
    static constexpr size_t kMaxRecorded = 10000;
    static std::vector<AnalyticsEvent> TakeRecorded(size_t* dropped = nullptr);
    // Events waiting for upload; null before Configure or without a store.
    static AnalyticsQueue* queue();
    static AnalyticsUploader* uploader();
    // Polls the upload; the program calls it every frame (Configure adds a frame hook to the running engine).
    static void Update();
};

}  // namespace lw
