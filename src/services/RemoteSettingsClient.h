#pragma once
// Our client for the remote-settings service: GET <settings> answers 200 {"values":{"Energy_MaxEnergy":5,
// ...}}. A fresh answer is a Remote response and is kept in the store; when the service cannot be reached
// (no address, a network error, a time-out, any other status, an answer that is not that shape or larger
// than kMaxBodySize) the last kept answer comes back as a Cached response, and with none kept a Default
// one without values, so the game keeps its designer values.
//
// Values are numbers: whole numbers and fractions as they came. Anything else (text, booleans, objects)
// is left out of the values and named in `refused`, so the reader keeps its current value for it.
//
// Main thread: Fetch() starts a request on a worker thread, Poll() on later frames hands over the response
// once it is in.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/HttpClient.h"
#include "services/HttpRequestTask.h"

namespace lw {

class KeyValueStore;

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };
const char* ToString(ConfigOrigin origin);

using RemoteSettingValue = std::variant<int64_t, double>;

struct RemoteSettingsResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
    std::map<std::string, RemoteSettingValue, std::less<>> values;
    std::vector<std::string> refused;  // keys whose value was not a number
    std::string problem;               // why a Remote answer was not had (empty for a Remote one)
};

class RemoteSettingsClient {
public:
    static constexpr std::string_view kCacheKey = "RemoteSettingsCache";
    static constexpr size_t kMaxBodySize = 64 * 1024;

    struct Options {
        std::string url;                   // empty: offline
        std::shared_ptr<HttpClient> http;  // must be set when url is
        KeyValueStore* store = nullptr;    // where the last answer is kept
        std::chrono::milliseconds timeout{5000};
    };

    explicit RemoteSettingsClient(Options options);
    ~RemoteSettingsClient();
    RemoteSettingsClient(const RemoteSettingsClient&) = delete;
    RemoteSettingsClient& operator=(const RemoteSettingsClient&) = delete;

    // Starts a fetch; one still in flight is abandoned.
    void Fetch();
    bool fetching() const { return task_ != nullptr; }
    // The response of the fetch once it has ended; nothing while it runs or when none was started.
    std::optional<RemoteSettingsResponse> Poll();

    // The kept answer as a Cached response, or a Default one.
    RemoteSettingsResponse Cached(std::string problem = {}) const;

    // Reads a 200 body; nothing, with `problem` saying why, when it is not a settings answer.
    static std::optional<RemoteSettingsResponse> Parse(std::string_view body, std::string& problem);

private:
    RemoteSettingsResponse Finish(const HttpResponse& answer);

    Options options_;
    std::unique_ptr<HttpRequestTask> task_;
};

}  // namespace lw
