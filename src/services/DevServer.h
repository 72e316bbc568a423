#pragma once
// The development server behind `loopwarden services`: one local process that plays every online
// service the game talks to, so designers can tune a running game and tests can use the real network
// path on loopback. It listens on 127.0.0.1 only.
//
//   HEAD /probe      200 (or the file's "probe_status")
//   GET  /flags      the file's "flags" in the flags wire format (FlagsAnswer.h)
//   GET  /settings   the file's "settings" as {"values":{...}}
//   POST /events     an analytics batch, checked and appended to the events file as one JSON line; an
//                    event whose insert_id was kept before (also in an earlier run) is kept once
//   GET  /console    the live-tuning page (DevConsole.h): edits the file's flags and settings through
//                    GET /console/state and POST /console/edit, and shows the events arriving through
//                    GET /console/events?after=N
//
// The services file is read again whenever it has changed, on the next request. A file that cannot be
// read or does not make sense turns /flags and /settings into 500 answers that say what is wrong (and
// one log line per broken version of the file) until it is fixed; the probe and the events go on
// answering. Every request must arrive whole within a deadline, and bodies over 1 MB or JSON nested
// too deeply are refused. Statuses and delays in the file simulate a misbehaving service (see Usage()).

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace lw {

class DevServer {
public:
    struct Options {
        std::filesystem::path servicesFile;  // empty: empty flags and settings, no simulations
        std::filesystem::path eventsFile;    // accepted batches are appended here; empty: not kept
        int port = 0;                        // 0: a free port the system picks
        bool logRequests = false;            // one log line per request
        // Where the server's own lines go; it writes from its worker threads. Null: the debug log.
        std::function<void(LogLevel, std::string_view)> log;
        // A client must send its whole request within this time of connecting (408 after it); clients
        // that trickle their requests hold up no one else meanwhile.
        std::chrono::milliseconds requestDeadline{5000};
    };

    explicit DevServer(Options options);
    ~DevServer();  // stops
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1 and starts answering. False, with a reason, when the port cannot be had. A server
    // starts once; after Stop, make a new one.
    bool Start(std::string* error = nullptr);
    // Stops answering; requests held by a simulated delay are answered at once. Safe to call twice.
    void Stop();

    bool running() const;
    // Requests waiting out a simulated delay right now (tests use it to know a request is being held).
    int heldRequestCount() const;
    int port() const;         // the bound port once started, else 0
    std::string url() const;  // "http://127.0.0.1:<port>", the value for --services

    // The text of `loopwarden services --help`.
    static std::string Usage();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lw
