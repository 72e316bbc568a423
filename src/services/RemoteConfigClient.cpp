/*
 * Fetches flag values on a worker thread and serves typed reads from the activated set, with the
 * defaults behind it. FetchAsync ends the previous worker and starts a new one; RunFetch sends the
 * request, puts a good answer into the fetched set and calls the continuation. Activate copies
 * that set into the one GetLong and GetBool read. The mutex guards the value sets, the report and
 * the cached token, and is not held while a request, a join or a continuation runs. The
 * installation id takes a separate path through the store.
 */
#include "services/RemoteConfigClient.h"

#include <atomic>
#include <cstdio>
#include <random>

#include "services/HttpUrl.h"
#include "services/KeyValueStore.h"

namespace lw {

// Shared by the client and its worker. The flags are atomic because the worker sets or reads them
// without holding the mutex.
struct RemoteConfigClient::Fetch {
    std::function<void(FetchTaskOutcome)> continuation;
    std::atomic<bool> abandoned{false};  // the client is going away: end quietly
    std::atomic<bool> finished{false};
};

namespace {

constexpr size_t kIdLength = 36;  // 8-4-4-4-12 hex digits

// Accepts lower-case hex only, the form NewInstallationId prints, with dashes at exactly the four
// given places. GetInstallationToken replaces a stored id that fails this check.
bool IsInstallationId(std::string_view text) {
    if (text.size() != kIdLength) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (c == '-')) return false;
        if (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// A version-4 UUID from the system's entropy source. Nothing when there is none to be had: an id from
// a predictable generator would collide between installations.
std::optional<std::string> NewInstallationId() {
    uint32_t words[4];
    try {
        std::random_device device;
        for (uint32_t& w : words) w = device();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    words[1] = (words[1] & 0xffff0fffu) | 0x00004000u;  // version 4
    // Both masks clear the bits before setting them. A second word of 0x12345678 becomes
    // 0x12344678 and prints as 1234-4678; a third word of 0xffffffff becomes 0xbfffffff, so its
    // group starts with b.
    words[2] = (words[2] & 0x3fffffffu) | 0x80000000u;  // RFC 4122 variant
    char text[kIdLength + 1];
    // The four words give 32 digits, and with 4 dashes that is 36 characters; the buffer has one
    // more for the terminator.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16,
                  words[1] & 0xffffu, words[2] >> 16, words[2] & 0xffffu, words[3]);
    return std::string(text, kIdLength);
}

std::optional<int64_t> AsLong(const RemoteConfigValue& value) {
    if (const int64_t* number = std::get_if<int64_t>(&value)) return *number;
    return std::nullopt;
}

// Numbers other than 0 and 1 give nothing, which sends Read on to the next set instead of guessing
// a truth value.
std::optional<bool> AsBool(const RemoteConfigValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag;
    const int64_t number = std::get<int64_t>(value);
    if (number == 0 || number == 1) return number == 1;
    return std::nullopt;
}

// A value of the wrong kind counts as missing: when the active set holds 7 for a key read as a
// boolean and the default is true, the result is true. Callers hold the mutex, as both maps are
// read in place.
template <class T, class Convert>
T Read(const RemoteConfigValues& active, const RemoteConfigValues& defaults, std::string_view key,
       Convert convert) {
    for (const RemoteConfigValues* values : {&active, &defaults}) {
        auto it = values->find(key);
        if (it == values->end()) continue;
        if (std::optional<T> converted = convert(it->second)) return *converted;
    }
    return T{};
}

}  // namespace

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableNotConfigured:
            return "UnavailableNotConfigured";
        case DependencyStatus::UnavailableInvalidAddress:
            return "UnavailableInvalidAddress";
    }
    return "Unknown";
}

RemoteConfigClient::RemoteConfigClient(Options options) : options_(std::move(options)) {
    if (!options_.http) options_.http = MakeHttpClient();
}

// The fetch is marked abandoned before the join, so a worker that ends during the join skips its
// continuation. The lock has to be released first, because RunFetch takes the same mutex and the
// join would otherwise wait forever.
RemoteConfigClient::~RemoteConfigClient() {
    {
        std::lock_guard lock(mutex_);
        if (fetch_) fetch_->abandoned = true;
    }
    JoinFetch();
}

DependencyStatus RemoteConfigClient::CheckDependencies() const {
    if (options_.flagsUrl.empty()) return DependencyStatus::UnavailableNotConfigured;
    if (!HttpUrl::Parse(options_.flagsUrl)) return DependencyStatus::UnavailableInvalidAddress;
    return DependencyStatus::Available;
}

std::optional<std::string> RemoteConfigClient::GetInstallationToken(bool forceRefresh) {
    {
        std::lock_guard lock(mutex_);
        if (token_ && !forceRefresh) return token_;
    }
    // The store is used outside the lock. The token is remembered only after it was read from the
    // store or written there, so a failed write is tried again on the next call.
    if (!options_.store) return std::nullopt;
    std::optional<std::string> id = options_.store->GetString(kInstallationIdKey);
    if (!id || !IsInstallationId(*id)) {
        id = NewInstallationId();
        // An id we cannot keep would change every run; better none than one that lies.
        if (!id || !options_.store->SetString(kInstallationIdKey, *id)) return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    token_ = id;
    return id;
}

void RemoteConfigClient::SetDefaults(RemoteConfigValues defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

void RemoteConfigClient::FetchAsync(std::function<void(FetchTaskOutcome)> continuation) {
    // Blocks until the earlier worker has ended, its continuation included. Only then is the
    // status set to Pending, so an old fetch cannot overwrite the report of the new one.
    JoinFetch();
    auto fetch = std::make_shared<Fetch>();
    fetch->continuation = std::move(continuation);
    {
        std::lock_guard lock(mutex_);
        fetch_ = fetch;
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    worker_ = lw::jthread([this, fetch](lw::stop_token stop) { RunFetch(stop, fetch); });
}

bool RemoteConfigClient::CancelFetch() {
    if (!fetchInFlight()) return false;
    // Only asks the worker to stop and returns without waiting; the continuation still runs, on
    // the worker.
    worker_.request_stop();
    return true;
}

bool RemoteConfigClient::fetchInFlight() const {
    std::lock_guard lock(mutex_);
    return fetch_ && !fetch_->finished;
}

RemoteConfigInfo RemoteConfigClient::info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

bool RemoteConfigClient::Activate() {
    std::lock_guard lock(mutex_);
    if (!fetchedWaiting_) return false;
    active_ = fetched_;
    // Lowering the flag makes a second Activate return false until another fetch succeeds.
    fetchedWaiting_ = false;
    return true;
}

int64_t RemoteConfigClient::GetLong(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Read<int64_t>(active_, defaults_, key, AsLong);
}

bool RemoteConfigClient::GetBool(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Read<bool>(active_, defaults_, key, AsBool);
}

void RemoteConfigClient::RunFetch(lw::stop_token stop, std::shared_ptr<Fetch> fetch) {
    // With no address this prepared response goes through the same parsing as a real answer, so
    // the offline case needs no path of its own.
    HttpResponse response{0, {}, "offline: no flags address set"};
    if (!options_.flagsUrl.empty()) {
        HttpRequest request;
        request.method = "GET";
        request.url = options_.flagsUrl;
        request.headers = {{"Accept", "application/json"}};
        request.timeout = options_.fetchTimeout;
        response = options_.http->Send(request, stop);
    }

    FetchTaskOutcome outcome = FetchTaskOutcome::Canceled;
    // Checked after Send returns, so an answer that arrives despite a cancel is thrown away and
    // leaves the report and the fetched values alone.
    if (!stop.stop_requested()) {
        FlagsAnswer answer =
            FlagsAnswer::Parse(response.status, response.body, std::chrono::system_clock::now());
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = answer.status;
        // A failed fetch does not touch the fetched set or its flag, so values from an earlier
        // success can still be activated.
        if (answer.status == LastFetchStatus::Success) {
            fetched_ = std::move(answer.values);
            fetchedWaiting_ = true;
            info_.fetchTime = std::move(answer.fetchTime);
            outcome = FetchTaskOutcome::Completed;
        } else {
            info_.lastFetchFailureReason = answer.failureReason;
            if (answer.failureReason == FetchFailureReason::Throttled)
                info_.throttledEndTime = std::move(answer.throttledEndTime);
            outcome = FetchTaskOutcome::Faulted;
        }
    }
    // Set before the continuation runs, so fetchInFlight already answers false inside it. The lock
    // has been released by now, which lets the continuation call Activate or the typed reads
    // without deadlock.
    fetch->finished = true;
    if (fetch->abandoned) return;
    if (fetch->continuation) fetch->continuation(outcome);
}

// Must not run on the worker itself, which would then be joining its own thread. Asking for the
// stop first keeps the wait short when the request heeds it.
void RemoteConfigClient::JoinFetch() {
    if (!worker_.joinable()) return;
    worker_.request_stop();
    worker_.join();
}

}  // namespace lw
