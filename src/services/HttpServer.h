#pragma once
// A small HTTP/1.1 server for the development server: loopback only, one request per connection.
//
// One thread reads every connection at once (poll), each against a whole-request deadline that starts at
// accept: a client that trickles its request a byte at a time is answered 408 and dropped when the
// deadline passes, and while it trickles it holds up no one else. Heads and bodies are read within caps
// (431 and 413 past them). A request read in full is answered on a thread of its own, since an answer may
// wait (the development server simulates slow services); past `maxAnswering` at once, new requests get 503.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/HttpMessageReader.h"

namespace lw {

struct HttpServerRequest {
    std::string method;
    std::string path;   // the target without its query
    std::string query;  // after the '?', if any
    HttpHeaders headers;
    std::string body;

    std::optional<std::string> Header(std::string_view name) const;
};

struct HttpServerResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";

    void SetJson(int code, std::string text) {
        status = code;
        body = std::move(text);
        contentType = "application/json";
    }
};

class HttpServer {
public:
    using Handler = std::function<void(const HttpServerRequest&, HttpServerResponse&)>;

    struct Options {
        int port = 0;                                     // 0: a free port the system picks
        std::chrono::milliseconds requestDeadline{5000};  // from accept to the last byte of the request
        std::chrono::milliseconds writeDeadline{5000};    // for sending the answer
        size_t maxHeadBytes = 16 * 1024;
        size_t maxBodyBytes = 1024 * 1024;
        int maxConnections = 512;  // being read at once; more wait in the listen queue
        int maxAnswering = 64;     // being answered at once; more are answered 503
    };

    explicit HttpServer(Options options);
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Routes before Start. A GET route answers HEAD too, without the body. Unknown paths answer 404, known
    // paths asked with another method 405.
    void Route(std::string method, std::string path, Handler handler);
    // Called after each answer, on the thread that answered.
    void SetLogger(std::function<void(const HttpServerRequest&, const HttpServerResponse&)> logger);
    // Called when a handler throws, with what it threw; the answer is whatever it leaves (500 by default).
    void SetErrorHandler(
        std::function<void(const HttpServerRequest&, HttpServerResponse&, const std::string&)> h);

    // Binds 127.0.0.1 and starts answering. False, with a reason, when the port cannot be had.
    bool Start(std::string* error = nullptr);
    // Stops reading and waits for the answers under way. Safe to call twice.
    void Stop();

    bool running() const;
    int port() const;  // the bound port once started, else 0

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lw
