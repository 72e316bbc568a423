/*
 * Gathers the events of three back ends into one path and holds the process-wide state behind it.
 * The public logging calls shape their arguments and hand them to Record, which keeps a copy for
 * the driver, writes a JSON line to the local log and queues the same text for upload, each only
 * if set up. Configure clears everything first, so the server address, API key and logging switch
 * have to be set after it. An uploader exists only once there is a queue, an address and a call to
 * Initialize, and Update then drives it from the frame loop.
 */
#include "services/AnalyticsService.h"

#include <chrono>
#include <fstream>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RecentRecords.h"
#include "engine/time/IsoTime.h"
#include "services/AnalyticsQueue.h"
#include "services/AnalyticsUploader.h"
#include "services/KeyValueStore.h"

namespace lw {

namespace {

using json = nlohmann::ordered_json;

// Reset replaces this as a whole, so a new field needs a default that means "not configured".
struct State {
    AnalyticsService::Config config;
    std::unique_ptr<AnalyticsQueue> queue;
    std::unique_ptr<AnalyticsUploader> uploader;
    RecentRecords<AnalyticsEvent> recorded{AnalyticsService::kMaxRecorded};
    std::string serverUrl;
    std::string apiKey;
    std::string deviceId;
    std::string runId;  // random per run: insert ids stay unique even when two runs start at one clock time
    int64_t sessionId = 0;
    uint64_t sequence = 0;
    bool logging = false;
    bool initialized = false;
    bool socialInitialized = false;
    bool reportedLogFailure = false;
    Engine* hookedEngine = nullptr;
    ListenerToken hook;
};

State& state() {
    static State s;
    return s;
}

// The engine's clock comes first, so event times and session ids follow it whenever an engine
// exists.
WallTime Now() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->clock().Now() : std::chrono::system_clock::now();
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

std::string NewDeviceId() {
    std::random_device device;
    char text[33];
    // Four 32-bit values of eight hex digits each make 32 characters, plus the terminating zero.
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
    return text;
}

// The device id of the product back end: made once, kept in the store.
std::string LoadDeviceId(KeyValueStore* store) {
    // A stored id of another length than 32 is replaced by a new one. Without a store, the id
    // lasts only until the next Configure or Reset.
    if (store)
        if (std::optional<std::string> id = store->GetString(AnalyticsService::kDeviceIdKey);
            id && id->size() == 32)
            return *id;
    std::string id = NewDeviceId();
    if (store) store->SetString(AnalyticsService::kDeviceIdKey, id);
    return id;
}

void AppendToLog(const std::string& line) {
    State& s = state();
    const std::filesystem::path& file = s.config.logFile;
    if (file.empty()) return;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The check comes before the write: with a limit of 1000 bytes, a file of 990 and a line of
    // 20, the file moves aside and the line opens a new one. An earlier ".1" is replaced, so one
    // old log is kept at most. If the size cannot be read, as for a file that does not exist yet,
    // nothing is moved.
    if (!ec && size + line.size() > s.config.maxLogBytes) {
        std::filesystem::path old = file;
        old += ".1";
        std::filesystem::rename(file, old, ec);
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    if (!out && !s.reportedLogFailure) {
        s.reportedLogFailure = true;
        Log::Error("cannot write the analytics log " + file.string());
    }
}

void Record(AnalyticsBackend backend, const std::string& name, AnalyticsProperties props) {
    State& s = state();
    if (s.logging) Log::Info(std::string("analytics ") + ToString(backend) + ": " + name);
    // Done before the early return below, so the driver gets its events even with no log file and
    // no upload.
    if (s.config.keepForDriver) s.recorded.Add({backend, name, props});
    // An address and a queue are enough here. Events logged before Initialize wait in the queue
    // for the uploader it makes.
    const bool queued = s.queue && !s.serverUrl.empty();
    if (!queued && s.config.logFile.empty()) return;  // nobody reads it (the simulator, tests)
    json event;
    event["event_type"] = name;
    event["event_properties"] = ToJson(props);
    event["device_id"] = s.deviceId;
    event["session_id"] = s.sessionId;
    event["time"] = NowMs();
    // Built once and stored inside the event's text, so each retry sends the same id. The counter
    // rises only for events that get this far.
    event["insert_id"] = s.deviceId + "-" + s.runId + "-" + std::to_string(++s.sequence);
    event["backend"] = ToString(backend);
    // Indent -1 keeps the event on one line, as the log needs. Invalid UTF-8 in a name or value is
    // replaced instead of making dump throw.
    std::string text = event.dump(-1, ' ', false, json::error_handler_t::replace);
    AppendToLog(text);
    if (queued) s.queue->Push(std::move(text));
}

// Called whenever the address or the key changes, so SetServerUrl and Initialize may come in
// either order. Dropping the old uploader also drops its request in flight and its retry wait. The
// events of that request stay queued, since only an accepted answer removes them, and go out again
// with the same insert ids.
void MakeUploader() {
    State& s = state();
    s.uploader.reset();
    if (!s.initialized || s.serverUrl.empty() || !s.queue) return;
    AnalyticsUploader::Options options;
    options.url = s.serverUrl;
    options.apiKey = s.apiKey;
    options.http = s.config.http;
    options.retryMinSeconds = s.config.retryMinSeconds;
    options.retryMaxSeconds = s.config.retryMaxSeconds;
    s.uploader = std::make_unique<AnalyticsUploader>(std::move(options), *s.queue);
}

}  // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Start";
}

void AnalyticsService::Configure(Config config) {
    Reset();
    State& s = state();
    s.config = std::move(config);
    if (!s.config.http) s.config.http = MakeHttpClient();
    if (s.config.store) s.queue = std::make_unique<AnalyticsQueue>(s.config.store);
    s.deviceId = LoadDeviceId(s.config.store);
    s.runId = NewDeviceId().substr(0, 12);
    s.sessionId = NowMs();
    // Without an engine at this point no hook is added, and the program has to call Update itself.
    if (Engine* engine = Engine::TryGet()) {
        s.hookedEngine = engine;
        s.hook = engine->AddFrameHook(FrameStage::EndFrame, [] { Update(); });
    }
}

void AnalyticsService::Reset() {
    State& s = state();
    // The saved pointer is only compared until it proves to be the current engine, because the
    // engine it came from may be gone by now.
    if (s.hookedEngine && Engine::TryGet() == s.hookedEngine)
        s.hookedEngine->RemoveFrameHook(FrameStage::EndFrame, s.hook);
    s.uploader.reset();  // it refers to the queue
    // Assignment replaces the members in order of declaration, which would destroy the queue ahead
    // of the uploader if the uploader were still there.
    s = State{};
}

void AnalyticsService::SetServerUrl(std::string url) {
    state().serverUrl = std::move(url);
    MakeUploader();
}

void AnalyticsService::SetLogging(bool on) {
    state().logging = on;
}

void AnalyticsService::SetTrackingSessionEvents(bool on) {
    // A session is the run: its id is the time the back end was configured. Without tracking every event
    // stands alone (session -1), as the product back end's wire format has it.
    State& s = state();
    // Switching on twice keeps the running session. Switching off and on again starts a new one at
    // the current time, because -1 is not a usable id.
    s.sessionId = on ? (s.sessionId > 0 ? s.sessionId : NowMs()) : -1;
}

void AnalyticsService::Initialize(std::string apiKey) {
    State& s = state();
    s.apiKey = std::move(apiKey);
    s.initialized = true;
    MakeUploader();
}

void AnalyticsService::LogEvent(const std::string& name, const AnalyticsProperties& props) {
    Record(AnalyticsBackend::Product, name, props);
}

std::string AnalyticsService::deviceId() {
    return state().deviceId;
}

int64_t AnalyticsService::sessionId() {
    return state().sessionId;
}

void AnalyticsService::LogAppEvent(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& parameters) {
    AnalyticsProperties props;
    props.reserve(parameters.size());
    // Each value enters the variant as a string, so "5" is written to the JSON as text and not as
    // a number.
    for (const auto& [key, value] : parameters) props.emplace_back(key, value);
    Record(AnalyticsBackend::App, name, std::move(props));
}

void AnalyticsService::InitializeGameAnalytics() {
    Log::Info("analytics: game progression ready");
}

void AnalyticsService::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                           const std::string& progression02) {
    // The game back end names a progression event by its status and names joined with colons.
    const std::string name = std::string(ToString(status)) + ":" + progression01 + ":" + progression02;
    Record(AnalyticsBackend::Game, name,
           {{"status", std::string(ToString(status))},
            {"progression01", progression01},
            {"progression02", progression02}});
}

bool AnalyticsService::IsSocialInitialized() {
    return state().socialInitialized;
}

void AnalyticsService::InitSocial(std::function<void()> onInitialized) {
    // Set before the callback, which runs inside this call, so that code in it already sees the
    // platform as initialised.
    state().socialInitialized = true;
    if (onInitialized) onInitialized();
}

void AnalyticsService::ActivateApp() {
    Log::Info("analytics: app activated");
}

std::vector<AnalyticsEvent> AnalyticsService::TakeRecorded(size_t* dropped) {
    return state().recorded.Take(dropped);
}

AnalyticsQueue* AnalyticsService::queue() {
    return state().queue.get();
}

AnalyticsUploader* AnalyticsService::uploader() {
    return state().uploader.get();
}

void AnalyticsService::Update() {
    State& s = state();
    if (!s.uploader) return;
    Engine* engine = Engine::TryGet();
    s.uploader->Update(engine ? engine->time().unscaledTime : 0.0);
}

}  // namespace lw
