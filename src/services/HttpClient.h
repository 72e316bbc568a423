#pragma once
// Outgoing HTTP for the online services: the connectivity probe, remote settings, experiment flags and the
// analytics upload. Every request carries its own time-out, which bounds the whole exchange, and every
// failure comes back as a value: the game never waits on the network longer than it asked to, and a dead
// network is an ordinary answer (status 0).
//
// Answers are read within caps: a server that sends more than a request allows (headers or body) ends the
// exchange with status 0, and the caller goes on as if nothing had answered (the services' answers are
// small; their callers keep their defaults).
//
// Game code on the main thread starts requests with Start() and polls the returned task on later frames;
// the blocking Send() is for worker threads and tools.

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/StdCompat.h"
#include "services/HttpMessageReader.h"

namespace lw {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    HttpHeaders headers;
    std::chrono::milliseconds timeout{5000};
    size_t maxResponseBodyBytes = 256 * 1024;  // a longer answer is no answer
};

struct HttpResponse {
    int status = 0;  // the server's status code; 0 = no answer, `error` says why
    std::string body;
    std::string error;  // empty whenever the server answered, whatever the status
};

class HttpRequestTask;

class HttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    virtual ~HttpClient() = default;

    // Sends one request and waits for the answer, at most `request.timeout` from start to end of the
    // exchange. A stop requested through `stop` ends it early with status 0 and error "canceled".
    // Safe to call from several threads at once.
    virtual HttpResponse Send(const HttpRequest& request, lw::stop_token stop) = 0;

    // Starts the request without waiting (by default on a worker thread running Send). The client must
    // outlive the task. Test doubles override this to hand back finished tasks, so that game tests see the
    // answer on an exact frame.
    virtual std::unique_ptr<HttpRequestTask> Start(HttpRequest request);

    // Blocking shorthand for Send.
    HttpResponse Request(std::string method, std::string url, std::string body = {}, HttpHeaders headers = {},
                         std::chrono::milliseconds timeout = kDefaultTimeout);
};

// The platform's real client: SocketHttpClient on the desktop, the browser's fetch in the web build.
std::shared_ptr<HttpClient> MakeHttpClient();

}  // namespace lw
