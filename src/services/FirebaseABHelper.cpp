#include "services/FirebaseABHelper.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/signal/SignalRegistry.h"
#include "services/ConnectivityProbe.h"
#include "services/RemoteConfigClient.h"

namespace lw {

namespace {

constexpr const char* kProbeTag = "FirebaseABHelper.Probe";

// The way from a fetch's worker thread to one engine's main-thread queue. The engine closes it when it
// goes away, so a fetch that outlives its engine (the end of a run, the end of a test) posts into
// nothing instead of into freed memory.
class MainThreadDoor {
public:
    void Open(MainThreadQueue* queue) {
        std::lock_guard lock(mutex_);
        queue_ = queue;
    }
    void Close() { Open(nullptr); }
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        if (queue_) queue_->Post(std::move(fn));
    }

private:
    std::mutex mutex_;
    MainThreadQueue* queue_ = nullptr;
};

// Lives as long as its engine (an engine service) and closes the door on the way out.
struct MainThreadDoorKeeper {
    std::shared_ptr<MainThreadDoor> door = std::make_shared<MainThreadDoor>();
    MainThreadDoorKeeper() = default;
    ~MainThreadDoorKeeper() { door->Close(); }
    MainThreadDoorKeeper(const MainThreadDoorKeeper&) = delete;
    MainThreadDoorKeeper& operator=(const MainThreadDoorKeeper&) = delete;
};

// Main-thread state. The generation changes with every Configure and Reset; work that was posted or
// started for an older one finds out and does nothing.
struct State {
    FirebaseABHelper::Config config;
    std::unique_ptr<RemoteConfigClient> client;
    std::shared_ptr<MainThreadDoor> door;
    uint64_t generation = 1;
};

State& state() {
    static State s;
    return s;
}

void MakeClient() {
    State& s = state();
    if (!s.config.http) s.config.http = MakeHttpClient();
    s.client = std::make_unique<RemoteConfigClient>(
        RemoteConfigClient::Options{s.config.flagsUrl, s.config.http, s.config.store, s.config.fetchTimeout});
}

// Listeners load scenes, so they always run at the start of a frame, never inside a routine step or a
// callback chain, whichever thread asked for the raise.
void RaiseABValueReady(uint64_t generation) {
    if (generation != state().generation || !state().door) return;
    state().door->Post([generation] {
        if (generation != state().generation) return;
        FirebaseABHelper::settled = true;
        FirebaseABHelper::OnABValueReady.Invoke();
    });
}

// The request's own time-out bounds the wait, in wall time: the network follows neither the speed toggle
// nor a pause.
Routine ProbeConnectivity(std::shared_ptr<HttpClient> http, std::string url,
                          std::chrono::milliseconds timeout, uint64_t generation) {
    ConnectivityProbe probe(*http, std::move(url), timeout);
    co_await WaitUntil{[&probe] { return probe.IsDone(); }};
    if (!probe.IsConnected()) RaiseABValueReady(generation);
}

}  // namespace

void FirebaseABHelper::RegisterSignals() {
    static bool done = false;
    if (done) return;
    done = true;
    SignalRegistry::Register("FirebaseABHelper.OnABValueReady", OnABValueReady);
}

void FirebaseABHelper::Configure(Config config) {
    State& s = state();
    ++s.generation;
    if (Engine* engine = Engine::TryGet()) engine->routines().StopByTag(kProbeTag);
    s.client.reset();
    s.config = std::move(config);
    MakeClient();
}

void FirebaseABHelper::SetupFirebase(Component* host) {
    Engine* engine = Engine::TryGet();
    if (!engine) {
        Log::Error("FirebaseABHelper.SetupFirebase needs a running engine");
        return;
    }
    State& s = state();
    MainThreadDoorKeeper& keeper = engine->Service<MainThreadDoorKeeper>();
    keeper.door->Open(&engine->mainThread());
    s.door = keeper.door;
    if (!s.client) MakeClient();

    if (std::optional<std::string> installationToken = s.client->GetInstallationToken(true))
        token = std::move(*installationToken);

    const DependencyStatus status = s.client->CheckDependencies();
    if (status == DependencyStatus::Available) {
        InitializeFirebase(host);
        return;
    }
    // Playing without a flags address is the normal offline game, not a fault worth an error line.
    std::string line = "RemoteConfig is not available: " + std::string(ToString(status)) +
                       "; playing with the default flags";
    if (status == DependencyStatus::UnavailableNotConfigured)
        Log::Info(line);
    else
        Log::Error(line);
    RaiseABValueReady(s.generation);
}

void FirebaseABHelper::InitializeFirebase(Component* host) {
    State& s = state();
    Engine& engine = Engine::Get();
    Routine probe = ProbeConnectivity(s.config.http, s.config.probeUrl, s.config.probeTimeout, s.generation);
    if (host)
        engine.routines().Start(std::move(probe), host, kProbeTag);
    else
        engine.routines().StartUnbound(std::move(probe), kProbeTag);

    s.client->SetDefaults({
        {kPlacementTypeKey, int64_t{0}},
        {kTutorialType2Key, false},
        {kHideElementsKey, false},
        {kBuildUIType2Key, false},
        {kRandomMapKey, false},
    });
    Log::Info("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void FirebaseABHelper::FetchDataAsync() {
    State& s = state();
    Log::Info("Fetching data...");
    // The continuation runs on the fetch's worker thread: it only hands the outcome over.
    s.client->FetchAsync([door = s.door, generation = s.generation](FetchTaskOutcome outcome) {
        door->Post([generation, outcome] { FetchComplete(generation, outcome); });
    });
}

void FirebaseABHelper::FetchComplete(uint64_t generation, FetchTaskOutcome outcome) {
    State& s = state();
    if (generation != s.generation || !s.client) return;
    switch (outcome) {
        case FetchTaskOutcome::Canceled:
            Log::Info("Fetch canceled.");
            break;
        case FetchTaskOutcome::Faulted:
            Log::Info("Fetch encountered an error.");
            break;
        case FetchTaskOutcome::Completed:
            Log::Info("Fetch completed successfully!");
            break;
    }

    const RemoteConfigInfo info = s.client->info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            s.client->Activate();
            Log::Info("Remote data loaded and ready (last fetch time " + info.fetchTime + ").");
            autoPlacementFTUE = static_cast<int>(s.client->GetLong(kPlacementTypeKey));
            tutorialType2FTUE = s.client->GetBool(kTutorialType2Key);
            hideElementsFTUE = s.client->GetBool(kHideElementsKey);
            buildUIType2 = s.client->GetBool(kBuildUIType2Key);
            // Read with the others but deliberately not stored: randomMap stays false for the whole run
            // until we decide that the remote flag should switch on generated levels.
            (void)s.client->GetBool(kRandomMapKey);
            break;
        case LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Throttled:
                    Log::Info("Fetch throttled until " + info.throttledEndTime);
                    break;
                case FetchFailureReason::Error:
                    Log::Info("Fetch failed for unknown reason");
                    break;
                case FetchFailureReason::Invalid:
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
    RaiseABValueReady(generation);
}

RemoteConfigClient* FirebaseABHelper::remoteConfig() {
    return state().client.get();
}

void FirebaseABHelper::Reset() {
    State& s = state();
    ++s.generation;
    if (Engine* engine = Engine::TryGet()) engine->routines().StopByTag(kProbeTag);
    s.client.reset();
    s.config = Config{};
    s.door.reset();
    OnABValueReady.RemoveAll();
    settled = false;
    autoPlacementFTUE = 0;
    tutorialType2FTUE = false;
    hideElementsFTUE = false;
    buildUIType2 = false;
    randomMap = false;
    showAdventage = true;
    token.clear();
}

}  // namespace lw
