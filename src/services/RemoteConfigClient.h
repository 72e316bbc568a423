#pragma once
// Our client for the experiment-flags service (the wire contract is in FlagsAnswer.h). It keeps three
// sets of values: the defaults the game registers, the values of the last successful fetch, and the
// activated values that typed reads return. A fetch never changes what the game reads until Activate(),
// so flags cannot change under a running scene.
//
// Threads: FetchAsync sends the request on a worker thread of its own and runs its continuation there,
// when the answer is in (the continuation is a task continuation: hand anything that touches the game
// over to the main thread, and never start or cancel a fetch from inside it). Start, cancel and destroy
// from the thread that owns the client; the reads and Activate may be called from any thread. The
// installation token reads and writes the key-value store, so it belongs to the main thread like every
// other store user.
//
// "Not configured" means offline: with no flags address the dependency check reports
// UnavailableNotConfigured and a fetch fails with reason Error without touching the network.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "services/FlagsAnswer.h"
#include "services/HttpClient.h"

namespace lw {

class KeyValueStore;

enum class DependencyStatus {
    Available,
    UnavailableNotConfigured,   // no flags address: the game plays offline with its defaults
    UnavailableInvalidAddress,  // an address is set but is not one we can send to
};
std::string_view ToString(DependencyStatus status);

// How a fetch task ended. Faulted covers every fetch that did not bring values; the last-fetch status
// says why.
enum class FetchTaskOutcome { Completed, Faulted, Canceled };

// The last-fetch report.
struct RemoteConfigInfo {
    // Pending until a fetch has finished, and while one is in flight. A canceled fetch leaves it Pending.
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Error;
    std::string fetchTime;         // ISO 8601 of the last successful fetch; empty before one
    std::string throttledEndTime;  // ISO 8601, from the last throttled fetch
};

class RemoteConfigClient {
public:
    // The store key of the installation id. Its value is shown on the QA overlay and never logged.
    static constexpr std::string_view kInstallationIdKey = "RC_InstallationId";

    struct Options {
        std::string flagsUrl;              // empty = offline
        std::shared_ptr<HttpClient> http;  // null: a real client of our own
        KeyValueStore* store = nullptr;    // keeps the installation id; must outlive the client
        std::chrono::milliseconds fetchTimeout = HttpClient::kDefaultTimeout;
    };

    explicit RemoteConfigClient(Options options);
    // A fetch still in flight is abandoned: its request is canceled and its continuation never runs.
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    DependencyStatus CheckDependencies() const;

    // The id of this installation: made once (random, 128 bits), then kept in the store. Nothing when
    // there is no store or the id cannot be kept there. `forceRefresh` reads the store again instead of
    // answering from memory.
    std::optional<std::string> GetInstallationToken(bool forceRefresh);

    // Replaces the registered defaults.
    void SetDefaults(RemoteConfigValues defaults);

    // Asks the server for the current values, always (a cache expiry of zero: the game fetches once per
    // run, so there is no fetch cache to consult). `continuation` runs on the worker thread once the
    // fetch has ended. A fetch started while another is in flight cancels the older one first.
    void FetchAsync(std::function<void(FetchTaskOutcome)> continuation);
    // Ends a fetch in flight early; its continuation sees Canceled. False when there was none.
    bool CancelFetch();
    bool fetchInFlight() const;

    RemoteConfigInfo info() const;

    // Makes the values of the last successful fetch the ones typed reads return (keys that fetch did not
    // carry fall back to their defaults). False, and nothing changes, when no fetch has brought values
    // since the last activation.
    bool Activate();

    // The activated value of `key`, else its registered default, else 0 / false. A boolean never reads as
    // a number; a number reads as a boolean only when it is 0 or 1.
    int64_t GetLong(std::string_view key) const;
    bool GetBool(std::string_view key) const;

private:
    struct Fetch;
    void RunFetch(lw::stop_token stop, std::shared_ptr<Fetch> fetch);
    void JoinFetch();

    Options options_;
    mutable std::mutex mutex_;
    RemoteConfigValues defaults_;
    RemoteConfigValues fetched_;
    RemoteConfigValues active_;
    bool fetchedWaiting_ = false;
    RemoteConfigInfo info_;
    std::optional<std::string> token_;
    std::shared_ptr<Fetch> fetch_;  // the fetch in flight (or last finished), shared with its worker
    lw::jthread worker_;            // last: stopped and joined before the state it writes goes away
};

}  // namespace lw
