#pragma once
// A small HTTP server on 127.0.0.1 at a port the system picks, for tests of the real network path.
//
//   GET  /ok            200 "hello"
//   GET  /missing       404 "nope"
//   GET  /throttled     429 {"throttled_until":...}
//   GET  /status/<n>    status n, empty body
//   GET  /slow          answers only when the server shuts down (or after 5 s)
//   GET  /trickle       200, one byte of body every 100 ms until the server shuts down (or 40 bytes)
//   POST /echo          200 with the request body followed by "|" and the X-Test header
//
// HEAD requests reach the GET routes. Every request's method and path are recorded.

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lw::test {

class LoopbackServer {
public:
    static constexpr int kTrickleBytes = 40;

    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/throttled", [](const httplib::Request&, httplib::Response& res) {
            res.status = 429;
            res.set_content(R"({"throttled_until":"2030-01-01T00:00:00Z"})", "application/json");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            WaitForShutdown(std::chrono::seconds(5));
            res.set_content("late", "text/plain");
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            auto sent = std::make_shared<int>(0);
            res.set_chunked_content_provider("text/plain", [this, sent](size_t, httplib::DataSink& sink) {
                if (WaitForShutdown(std::chrono::milliseconds(100))) return false;
                if (++*sent > kTrickleBytes) {
                    sink.done();
                    return true;
                }
                return sink.write("x", 1);
            });
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
        });
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex_);
            seen_.push_back(req.method + " " + req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });

        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            shuttingDown_ = true;
        }
        shutdown_.notify_all();
        server_.stop();
        thread_.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const { return port_ > 0 && server_.is_running(); }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // "METHOD /path" of every request received so far (recorded before it is answered).
    std::vector<std::string> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    // Returns true once the server is shutting down, false when `limit` passed first.
    bool WaitForShutdown(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return shutdown_.wait_for(lock, limit, [this] { return shuttingDown_; });
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable shutdown_;
    bool shuttingDown_ = false;
    std::vector<std::string> seen_;
};

// A loopback port that nothing listens on: connecting to it is refused at once.
inline int ClosedLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace lw::test
