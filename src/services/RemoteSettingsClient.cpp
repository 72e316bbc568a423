/*
 * Fetches numeric settings over HTTP and falls back to the last good copy in the store. Fetch
 * starts a task, and Poll, called repeatedly, passes its result to Finish once it is done. A 200
 * answer that parses is stored and returned; everything else goes to Cached, which reads the
 * stored copy back through the same Parse and attaches the reason the fetch failed.
 */
#include "services/RemoteSettingsClient.h"

#include <nlohmann/json.hpp>

#include "services/KeyValueStore.h"

namespace lw {

using json = nlohmann::json;

const char* ToString(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Default:
            return "default";
        case ConfigOrigin::Cached:
            return "cached";
        case ConfigOrigin::Remote:
            return "remote";
    }
    return "default";
}

RemoteSettingsClient::RemoteSettingsClient(Options options) : options_(std::move(options)) {}

RemoteSettingsClient::~RemoteSettingsClient() = default;

void RemoteSettingsClient::Fetch() {
    // Drops a request still held from an earlier call, so Poll can only report on the latest one.
    task_.reset();
    if (options_.url.empty() || !options_.http) {
        // A missing address or HTTP client becomes a finished task with status 0, so the caller
        // still gets its response from Poll, built from the cache.
        task_ = HttpRequestTask::Finished(HttpResponse{0, {}, "no settings address"});
        return;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = options_.url;
    request.timeout = options_.timeout;
    task_ = options_.http->Start(std::move(request));
}

std::optional<RemoteSettingsResponse> RemoteSettingsClient::Poll() {
    if (!task_ || !task_->IsDone()) return std::nullopt;
    RemoteSettingsResponse response = Finish(task_->Result());
    // Each result is handed out once; after this Poll returns nothing until Fetch is called again.
    task_.reset();
    return response;
}

std::optional<RemoteSettingsResponse> RemoteSettingsClient::Parse(std::string_view body,
                                                                  std::string& problem) {
    if (body.size() > kMaxBodySize) {
        problem = "the answer is larger than " + std::to_string(kMaxBodySize) + " bytes";
        return std::nullopt;
    }
    const json document = json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        problem = "the answer is not a JSON object";
        return std::nullopt;
    }
    auto values = document.find("values");
    if (values == document.end() || !values->is_object()) {
        problem = "the answer has no \"values\" object";
        return std::nullopt;
    }
    RemoteSettingsResponse response;
    response.origin = ConfigOrigin::Remote;
    // One unusable entry does not spoil the rest: text, booleans, nulls and nested values only
    // have their key listed as refused. Numbers keep their kind, so 5 is stored as an integer and
    // 5.0 as a double.
    for (const auto& [key, value] : values->items()) {
        if (value.is_number_integer())
            response.values[key] = value.get<int64_t>();
        else if (value.is_number_float())
            response.values[key] = value.get<double>();
        else
            response.refused.push_back(key);
    }
    return response;
}

RemoteSettingsResponse RemoteSettingsClient::Cached(std::string problem) const {
    RemoteSettingsResponse response;
    response.problem = std::move(problem);
    if (!options_.store) return response;
    std::optional<std::string> kept = options_.store->GetString(kCacheKey);
    std::string ignored;
    // Trouble with the cached copy is dropped on purpose; the caller is told why the fetch failed,
    // which is the problem passed in.
    std::optional<RemoteSettingsResponse> parsed = kept ? Parse(*kept, ignored) : std::nullopt;
    if (!parsed) return response;
    parsed->origin = ConfigOrigin::Cached;
    parsed->problem = response.problem;
    parsed->refused.clear();
    return *parsed;
}

RemoteSettingsResponse RemoteSettingsClient::Finish(const HttpResponse& answer) {
    // Status 0 means no answer came, so the error text is reported; a status such as 404 is
    // reported by its number.
    if (answer.status != 200)
        return Cached(answer.status ? "the service answered " + std::to_string(answer.status)
                                    : "no answer (" + answer.error + ")");
    std::string problem;
    std::optional<RemoteSettingsResponse> response = Parse(answer.body, problem);
    if (!response) return Cached(problem);
    // Only the numbers are kept: a cached answer is read back through Parse.
    json kept = json::object();
    for (const auto& [key, value] : response->values)
        std::visit([&kept, &name = key](auto v) { kept[name] = v; }, value);
    // Wrapped in a "values" object because Parse demands one. A rejected answer returned earlier,
    // so it never replaces the good copy.
    if (options_.store) options_.store->SetString(kCacheKey, json{{"values", kept}}.dump());
    return *response;
}

}  // namespace lw
