/*
 * Serves flags, settings and probe answers as a JSON file dictates, takes in analytics batches and
 * backs the console page, all through routes on one HttpServer. Start binds the routes to Impl's
 * handlers, which run on the server's worker threads. They get the file's contents from Current,
 * which rereads the file on each call but parses it only after a change; the probe, flags,
 * settings and events handlers then wait out the configured delay. Impl's mutex guards the shared
 * state and the events file, and LogMutex guards the log lines. Stop wakes delayed requests before
 * it stops the server.
 */
#include "services/DevServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/JsonDepth.h"
#include "services/DevConsole.h"
#include "services/FlagsAnswer.h"
#include "services/HttpServer.h"

namespace lw {

namespace {

using nlohmann::json;
using SystemClock = std::chrono::system_clock;

// Given to the HTTP server in Start as its limit on a request body, 1 MiB.
constexpr size_t kMaxRequestBody = 1024 * 1024;
// The help text in Usage states this limit as a plain number, so the two must change together.
constexpr int kMaxDelayMs = 60000;
// Used when the file asks for status 429 but gives no throttled_until; Usage calls it a minute.
constexpr auto kDefaultThrottle = std::chrono::seconds(60);

// What the services file asks for, checked.
struct ServicesFile {
    // The defaults describe a healthy server with nothing set: status 200, no delay and empty
    // objects. They apply to keys the file leaves out, to a server without a file, and while the
    // file is broken.
    json flags = json::object();
    json settings = json::object();
    int flagsStatus = 200;
    int settingsStatus = 200;
    int probeStatus = 200;
    int eventsStatus = 200;
    std::optional<std::string> throttledUntil;
    std::optional<std::string> fetchedAt;
    int flagsDelayMs = 0;
    int settingsDelayMs = 0;
    int probeDelayMs = 0;
    int eventsDelayMs = 0;
};

// Tests the range on 64 bits before narrowing, so a huge number is refused instead of being cut
// down to a valid status. 100 and 599 pass; 99, 600 and 200.0 do not. On failure out keeps its
// default.
bool ReadStatus(const json& value, const std::string& key, int& out, std::string& error) {
    if (!value.is_number_integer() || value.get<int64_t>() < 100 || value.get<int64_t>() > 599) {
        error = key + " must be an HTTP status from 100 to 599";
        return false;
    }
    out = value.get<int>();
    return true;
}

// Both ends are allowed: 0 means no wait and 60000 is the longest, while 60001 is refused.
bool ReadDelay(const json& value, const std::string& key, int& out, std::string& error) {
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > kMaxDelayMs) {
        error = key + " must be a whole number of milliseconds from 0 to " + std::to_string(kMaxDelayMs);
        return false;
    }
    out = value.get<int>();
    return true;
}

bool ReadTime(const json& value, const std::string& key, std::optional<std::string>& out,
              std::string& error) {
    // The type test must come first, since get_ref throws on a value that is not a string. The
    // text is kept as written and later sent unchanged.
    if (!value.is_string() || !IsIsoTime(value.get_ref<const std::string&>())) {
        error = key + " must be an ISO 8601 time such as \"2030-01-01T00:00:00Z\"";
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadValues(const json& value, const std::string& key, bool allowBooleans, json& out,
                std::string& error) {
    if (!value.is_object()) {
        error = key + " must be an object of names and values";
        return false;
    }
    // Strings, nulls and nested values are refused, and the message names the first bad entry,
    // such as "settings.speed must be a number". The output is assigned only after all entries
    // pass.
    for (const auto& [name, v] : value.items()) {
        if (!v.is_number() && !(allowBooleans && v.is_boolean())) {
            error =
                key + "." + name + (allowBooleans ? " must be a number or a boolean" : " must be a number");
            return false;
        }
    }
    out = value;
    return true;
}

// Unknown keys are refused: a misspelt "flag_status" would otherwise be ignored without a word.
std::optional<ServicesFile> ParseServicesFile(const std::string& text, std::string& error) {
    // The depth is measured on the raw text, before a document is built from it.
    if (IsJsonTooDeep(text)) {
        error = JsonTooDeepMessage();
        return std::nullopt;
    }
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "the top level must be an object";
        return std::nullopt;
    }
    ServicesFile file;
    for (const auto& [key, value] : document.items()) {
        // Stays false for an unknown key, so that branch only has to set the message. The JSON
        // object iterates in sorted order, so with several bad keys the alphabetically first is
        // reported, not the first in the file.
        bool ok = false;
        if (key == "flags")
            ok = ReadValues(value, key, true, file.flags, error);
        else if (key == "settings")
            ok = ReadValues(value, key, false, file.settings, error);
        else if (key == "flags_status")
            ok = ReadStatus(value, key, file.flagsStatus, error);
        else if (key == "settings_status")
            ok = ReadStatus(value, key, file.settingsStatus, error);
        else if (key == "probe_status")
            ok = ReadStatus(value, key, file.probeStatus, error);
        else if (key == "events_status")
            ok = ReadStatus(value, key, file.eventsStatus, error);
        else if (key == "throttled_until")
            ok = ReadTime(value, key, file.throttledUntil, error);
        else if (key == "fetched_at")
            ok = ReadTime(value, key, file.fetchedAt, error);
        else if (key == "flags_delay_ms")
            ok = ReadDelay(value, key, file.flagsDelayMs, error);
        else if (key == "settings_delay_ms")
            ok = ReadDelay(value, key, file.settingsDelayMs, error);
        else if (key == "probe_delay_ms")
            ok = ReadDelay(value, key, file.probeDelayMs, error);
        else if (key == "events_delay_ms")
            ok = ReadDelay(value, key, file.eventsDelayMs, error);
        else
            error = "unknown key \"" + key + "\"";
        if (!ok) return std::nullopt;
    }
    return file;
}

// The shape of an analytics batch; an empty answer means it is fine.
std::string CheckBatch(const json& batch) {
    if (!batch.is_object()) return "the body must be a JSON object";
    auto key = batch.find("api_key");
    if (key == batch.end() || !key->is_string()) return "api_key must be a string";
    auto events = batch.find("events");
    if (events == batch.end() || !events->is_array()) return "events must be an array";
    // Stops at the first fault and names its place, as in "events[2].time must be a whole number
    // (ms)". insert_id is not examined here, which is why Events tests its type before using it.
    for (size_t i = 0; i < events->size(); ++i) {
        const json& event = (*events)[i];
        const std::string at = "events[" + std::to_string(i) + "]";
        if (!event.is_object()) return at + " must be an object";
        auto type = event.find("event_type");
        if (type == event.end() || !type->is_string() || type->get_ref<const std::string&>().empty())
            return at + ".event_type must be a non-empty string";
        auto properties = event.find("event_properties");
        if (properties != event.end() && !properties->is_object())
            return at + ".event_properties must be an object";
        auto device = event.find("device_id");
        if (device == event.end() || !device->is_string()) return at + ".device_id must be a string";
        auto session = event.find("session_id");
        if (session == event.end() || !session->is_number_integer())
            return at + ".session_id must be a whole number";
        auto time = event.find("time");
        if (time == event.end() || !time->is_number_integer())
            return at + ".time must be a whole number (ms)";
    }
    return {};
}

void SendJson(HttpServerResponse& res, int status, const json& body) {
    res.SetJson(status, body.dump());
}

// Nothing means the file could not be opened or read. An empty file gives an empty string instead,
// which ParseServicesFile then reports as invalid JSON.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

// The server's lines come from its worker threads; this keeps them whole.
std::mutex& LogMutex() {
    // One mutex for the whole process, so lines from several DevServer objects do not mix either.
    static std::mutex m;
    return m;
}

}  // namespace

struct DevServer::Impl {
    Options options;
    // Set by the first Start and kept afterwards, even if that start fails; Start uses it to
    // refuse a second call.
    std::unique_ptr<HttpServer> server;

    std::mutex mutex;  // everything below, and the events file
    std::condition_variable wake;
    // Never goes back to false, so after Stop a Delay returns at once.
    bool stopping = false;
    // Requests now waiting in Delay, as heldRequestCount reports.
    int held = 0;
    // Makes the first Current evaluate the file even when it cannot be read, a case in which text
    // and loadedText are both empty optionals and would look unchanged.
    bool loadedOnce = false;
    std::optional<std::string> loadedText;  // nothing: the file could not be read
    ServicesFile file;
    std::string fileError;                         // empty while the file is good
    std::set<std::string> seenInsertIds;           // events kept already, so a batch sent again is kept once
    std::deque<std::pair<uint64_t, json>> recent;  // the newest accepted events, for the console
    // Also the number of the newest event: the first one accepted gets 1, and the console pages
    // through events by these numbers.
    uint64_t received = 0;                         // events accepted since start

    // What an earlier run of the server kept, so that a game resending after a restart is not counted twice.
    void LoadSeen() {
        if (options.eventsFile.empty()) return;
        std::ifstream in(options.eventsFile);
        for (std::string line; std::getline(in, line);) {
            // A line that does not parse, such as one cut off mid-write, is skipped and the rest
            // still count. No lock is needed, because Start calls this before the server runs.
            const json entry = json::parse(line, nullptr, false);
            if (!entry.is_object() || !entry.contains("events") || !entry["events"].is_array()) continue;
            for (const json& e : entry["events"])
                if (e.is_object() && e.contains("insert_id") && e["insert_id"].is_string())
                    seenInsertIds.insert(e["insert_id"].get<std::string>());
        }
    }

    void Write(LogLevel level, const std::string& line) {
        // The log callback runs with this lock held, so it must not log through a DevServer
        // itself. Where both locks are needed, the state mutex is taken first and this one second.
        std::lock_guard lock(LogMutex());
        if (options.log)
            options.log(level, line);
        else
            Log::Write(level, line);
    }

    // The file as it is now, read again if it changed; a copy, so requests never share state. The read
    // happens under the lock: two requests racing a save must not take turns at old and new versions.
    std::pair<ServicesFile, std::string> Current() {
        // Filled under the lock and written after it is released, so a slow log does not hold up
        // other requests.
        std::optional<std::pair<LogLevel, std::string>> note;
        std::pair<ServicesFile, std::string> current;
        {
            std::lock_guard lock(mutex);
            std::optional<std::string> text;
            if (!options.servicesFile.empty()) text = ReadWholeFile(options.servicesFile);
            // Compares the contents, not the file time. If the file vanishes, has_value differs
            // once and one error is logged; later calls see the same absence and stay quiet until
            // it returns.
            const bool changed =
                !loadedOnce || text.has_value() != loadedText.has_value() || (text && *text != *loadedText);
            if (changed) {
                const bool first = !loadedOnce;
                loadedOnce = true;
                loadedText = text;
                std::string reason;
                std::optional<ServicesFile> parsed;
                if (options.servicesFile.empty())
                    parsed = ServicesFile{};
                else if (!text)
                    reason = "cannot be read";
                else
                    parsed = ParseServicesFile(*text, reason);
                const std::string where = "services file " + options.servicesFile.string();
                if (parsed) {
                    file = std::move(*parsed);
                    fileError.clear();
                    // A good file at start-up is not announced; later changes are, including a
                    // repaired file.
                    if (!first) note.emplace(LogLevel::Info, where + " reloaded");
                } else {
                    // Drops the last good values, so nothing outdated is served while the file is
                    // broken. The defaults also mean no delays.
                    file = ServicesFile{};
                    fileError = where + ": " + reason;
                    note.emplace(LogLevel::Error, fileError);
                }
            }
            current = {file, fileError};
        }
        if (note) Write(note->first, note->second);
        return current;
    }

    // Ends early when the server begins to stop.
    void Delay(int ms) {
        if (ms <= 0) return;
        std::unique_lock lock(mutex);
        // wait_for gives up the mutex while it sleeps, so other requests go on. The count changes
        // only while the mutex is held.
        ++held;
        wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
        --held;
    }

    void Probe(HttpServerResponse& res) {
        auto [file, error] = Current();
        Delay(file.probeDelayMs);
        // The probe still answers 200 when the services file is broken, since only the flags and
        // settings answers depend on its contents.
        res.status = error.empty() ? file.probeStatus : 200;
    }

    void Flags(HttpServerResponse& res) {
        auto [file, error] = Current();
        if (!error.empty()) return SendJson(res, 500, {{"error", error}});
        Delay(file.flagsDelayMs);
        if (file.flagsStatus == 200) {
            // Without a fetched_at in the file the time is taken after the delay, when the answer
            // is made.
            const std::string fetchedAt = file.fetchedAt.value_or(FormatIsoTime(SystemClock::now()));
            return SendJson(res, 200, {{"values", file.flags}, {"fetched_at", fetchedAt}});
        }
        if (file.flagsStatus == 429) {
            // With no time in the file, a request answered at 12:00:00 is told 12:01:00, so the
            // end of the throttle moves on with each request.
            const std::string until =
                file.throttledUntil.value_or(FormatIsoTime(SystemClock::now() + kDefaultThrottle));
            return SendJson(res, 429, {{"throttled_until", until}});
        }
        SendJson(res, file.flagsStatus, {{"error", "simulated status " + std::to_string(file.flagsStatus)}});
    }

    void Settings(HttpServerResponse& res) {
        auto [file, error] = Current();
        if (!error.empty()) return SendJson(res, 500, {{"error", error}});
        Delay(file.settingsDelayMs);
        if (file.settingsStatus == 200) return SendJson(res, 200, {{"values", file.settings}});
        SendJson(res, file.settingsStatus,
                 {{"error", "simulated status " + std::to_string(file.settingsStatus)}});
    }

    void Events(const HttpServerRequest& req, HttpServerResponse& res) {
        auto [file, error] = Current();
        // A broken services file does not stop the intake: the events are then handled with status
        // 200 and no delay.
        const int status = error.empty() ? file.eventsStatus : 200;
        Delay(error.empty() ? file.eventsDelayMs : 0);
        // A deep batch is refused before it is read: writing it to the file would recurse once per level.
        const bool deep = IsJsonTooDeep(req.body);
        const json batch = deep ? json() : json::parse(req.body, nullptr, false);
        const std::string problem = deep                   ? "the body is " + JsonTooDeepMessage()
                                    : batch.is_discarded() ? "the body is not valid JSON"
                                                           : CheckBatch(batch);
        // The body is judged before the simulated status, so a malformed batch gets 400 even when
        // the file asks for 503.
        if (!problem.empty()) {
            Write(LogLevel::Warning, "POST /events refused: " + problem);
            return SendJson(res, 400, {{"error", problem}});
        }
        // Returns before anything is recorded. The insert ids stay unseen, so a game that sends
        // the batch again later has it counted as new.
        if (status != 200)
            return SendJson(res, status, {{"error", "simulated status " + std::to_string(status)}});
        const size_t count = batch["events"].size();
        // Held to the end of the method, so numbering, duplicate checks and the appended line of
        // one batch are not interleaved with another's.
        std::lock_guard lock(mutex);
        // An event sent again (its upload was cut off before the game heard the answer) is kept once.
        json fresh = json::array();
        for (const json& e : batch["events"]) {
            auto id = e.find("insert_id");
            // insert reports false for an id already in the set, which also catches an id repeated
            // within this batch. An event without a string insert_id is always kept.
            if (id != e.end() && id->is_string() && !seenInsertIds.insert(id->get<std::string>()).second)
                continue;
            fresh.push_back(e);
        }
        for (const json& e : fresh) {
            // Numbers go on rising when old events drop off the front, so a console's position
            // stays meaningful after the queue is full.
            recent.emplace_back(++received, e);
            if (recent.size() > 1000) recent.pop_front();
        }
        if (!options.eventsFile.empty()) {
            // The api key stays out of the file: it is a secret, and the file is meant to be read.
            const json line = {{"received_at", FormatIsoTime(SystemClock::now())}, {"events", fresh}};
            std::ofstream out(options.eventsFile, std::ios::app | std::ios::binary);
            out << line.dump() << '\n';
            // Flushing makes a failed write show in the stream's state before the answer is
            // chosen.
            out.flush();
            if (!out) {
                const std::string reason = "cannot append to the events file " + options.eventsFile.string();
                Write(LogLevel::Error, reason);
                return SendJson(res, 500, {{"error", reason}});
            }
        }
        // "accepted" counts the whole batch, duplicates included: three events with one seen
        // before give accepted 3 and duplicates 1.
        SendJson(res, 200, {{"accepted", count}, {"duplicates", count - fresh.size()}});
    }

    void ConsoleState(HttpServerResponse& res) {
        auto [file, error] = Current();
        // Answers 200 even when the file is broken; the page shows the error text, and flags and
        // settings are then empty objects.
        SendJson(res, 200,
                 {{"file", options.servicesFile.string()},
                  {"error", error},
                  {"flags", file.flags},
                  {"settings", file.settings},
                  {"known", DevConsole::KnownKeys()}});
    }

    void ConsoleEdit(const HttpServerRequest& req, HttpServerResponse& res) {
        std::string problem;
        std::optional<DevConsole::Edit> edit = DevConsole::ParseEdit(req.body, problem);
        if (!edit) return SendJson(res, 400, {{"error", problem}});
        if (options.servicesFile.empty())
            return SendJson(res, 409, {{"error", "the server runs without a services file (--file)"}});
        {
            // Covers the whole read, change and rename, so two edits at once cannot overwrite each
            // other's change. The block must end before Current, which locks the same
            // non-recursive mutex.
            std::lock_guard lock(mutex);
            if (!DevConsole::ApplyToFile(options.servicesFile, *edit, problem))
                return SendJson(res, 409, {{"error", problem}});
        }
        // ApplyToFile asks only that the file be a JSON object; reading it back here applies the
        // full checks, so an unknown key elsewhere in the file is reported to the designer.
        auto [file, error] = Current();
        if (!error.empty()) return SendJson(res, 409, {{"error", error}});
        Write(LogLevel::Info, "console: " + edit->section + "." + edit->name + " = " + edit->value.dump());
        SendJson(res, 200, {{"section", edit->section}, {"name", edit->name}, {"value", edit->value}});
    }

    void ConsoleEvents(const HttpServerRequest& req, HttpServerResponse& res) {
        uint64_t after = 0;
        // Six is the length of "after=". Text without digits gives 0, which means from the oldest
        // event still kept.
        if (req.query.starts_with("after=")) after = std::strtoull(req.query.c_str() + 6, nullptr, 10);
        json events = json::array();
        std::lock_guard lock(mutex);
        if (after > received) after = 0;  // the page outlived a restart of the server
        // Advances with each event sent and stays put when there is none. With 1500 received and
        // after 0, the queue holds 501 to 1500; this answer carries 501 to 700 and next is 700, so
        // the following poll goes on from 701.
        uint64_t next = after;
        for (const auto& [n, e] : recent)
            if (n > after && events.size() < 200) events.push_back(e), next = n;
        SendJson(res, 200, {{"events", events}, {"next", next}});
    }
};

// Only stores the options; no port is opened and no file is read until Start.
DevServer::DevServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

DevServer::~DevServer() {
    // The route handlers hold a reference to Impl, so the server has to stop before impl_ is
    // destroyed.
    Stop();
}

bool DevServer::Start(std::string* error) {
    Impl& s = *impl_;
    // One object serves one run, since the stopping flag and the routes are not reset.
    if (s.server) {
        if (error) *error = "this development server was started before; make a new one";
        return false;
    }
    HttpServer::Options serverOptions;
    serverOptions.port = s.options.port;
    serverOptions.requestDeadline = s.options.requestDeadline;
    serverOptions.maxBodyBytes = kMaxRequestBody;
    s.server = std::make_unique<HttpServer>(serverOptions);
    HttpServer& server = *s.server;
    server.Route("GET", "/probe", [&s](const HttpServerRequest&, HttpServerResponse& res) { s.Probe(res); });
    server.Route("GET", "/flags", [&s](const HttpServerRequest&, HttpServerResponse& res) { s.Flags(res); });
    server.Route("GET", "/settings",
                 [&s](const HttpServerRequest&, HttpServerResponse& res) { s.Settings(res); });
    server.Route("POST", "/events",
                 [&s](const HttpServerRequest& req, HttpServerResponse& res) { s.Events(req, res); });
    server.Route("GET", "/console", [](const HttpServerRequest&, HttpServerResponse& res) {
        res.status = 200;
        res.body = DevConsole::Page();
        res.contentType = "text/html; charset=utf-8";
    });
    server.Route("GET", "/console/state",
                 [&s](const HttpServerRequest&, HttpServerResponse& res) { s.ConsoleState(res); });
    server.Route("POST", "/console/edit",
                 [&s](const HttpServerRequest& req, HttpServerResponse& res) { s.ConsoleEdit(req, res); });
    server.Route("GET", "/console/events",
                 [&s](const HttpServerRequest& req, HttpServerResponse& res) { s.ConsoleEvents(req, res); });
    // The ids must be loaded before the server starts, or a batch resent early could be stored
    // twice.
    s.LoadSeen();
    // Turns a failure the server reports for a request into a logged line and a 500 answer with
    // the same JSON error shape as the handlers use.
    server.SetErrorHandler(
        [&s](const HttpServerRequest& req, HttpServerResponse& res, const std::string& what) {
            s.Write(LogLevel::Error, req.method + " " + req.path + " failed: " + what);
            SendJson(res, 500, {{"error", what}});
        });
    if (s.options.logRequests)
        server.SetLogger([&s](const HttpServerRequest& req, const HttpServerResponse& res) {
            s.Write(LogLevel::Info, req.method + " " + req.path + " " + std::to_string(res.status));
        });
    // A local string catches the reason, because the caller may pass null for error.
    std::string reason;
    if (!server.Start(&reason)) {
        if (error) *error = reason;
        return false;
    }
    s.Current();  // reports a broken file at start-up rather than at the first request
    return true;
}

void DevServer::Stop() {
    Impl& s = *impl_;
    if (!s.server) return;
    {
        // Setting the flag under the lock matters: otherwise a request that had just tested it and
        // was about to sleep could miss the notification and wait out its full delay.
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    // Comes before the server's own stop, so that requests held for up to a minute finish early.
    s.wake.notify_all();
    s.server->Stop();
}

bool DevServer::running() const {
    return impl_->server && impl_->server->running();
}

int DevServer::heldRequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->held;
}

int DevServer::port() const {
    // Asks the server rather than the options, which may leave the choice of port open; 0 before
    // Start.
    return impl_->server ? impl_->server->port() : 0;
}

std::string DevServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

std::string DevServer::Usage() {
    // Written by hand, so a new key in ParseServicesFile or a changed limit or default has to be
    // repeated here.
    return R"(usage: loopwarden services [--file FILE] [--events FILE] [--port N] [--quiet]

Runs the development server on 127.0.0.1 only: the connectivity probe, the experiment
flags, the remote settings and the analytics intake. Point the game at it with
  loopwarden --services http://127.0.0.1:PORT

options:
  --file FILE     the services file (JSON) to serve. It is read again whenever it
                  changes, so a running game sees new values at its next fetch.
  --events FILE   where accepted analytics batches go, one JSON line per batch
                  (default: events.jsonl next to the services file)
  --port N        the port to listen on (default: any free port; the address is printed)
  --quiet         no log line per request
  --help          this text

the live-tuning console: open http://127.0.0.1:PORT/console in a browser to edit the
flags and settings of the services file (checked against what the game reads) and to
watch the analytics events of running games arrive.

the services file, every key optional:
  "flags": {NAME: VALUE}      the experiment flags (numbers and booleans)
  "settings": {NAME: VALUE}   the remote settings (numbers)
  "flags_status": N           200 serves the flags, 429 throttles, 400 means invalid,
                              anything else is an error
  "throttled_until": ISO      the end of a throttle (default: a minute from now)
  "fetched_at": ISO           the fetch time sent with the flags (default: now)
  "settings_status", "probe_status", "events_status": N
                              answer with status N instead of 200
  "flags_delay_ms", "settings_delay_ms", "probe_delay_ms", "events_delay_ms": N
                              answer N milliseconds late (at most 60000)
An unknown key, a value of the wrong kind or broken JSON makes /flags and /settings
answer 500 with the reason, and writes one log line, until the file is fixed.

example:
  {"flags": {"placement_type_ftue_value": 2}, "flags_status": 429,
   "throttled_until": "2030-01-01T00:00:00Z"}
)";
}

}  // namespace lw
