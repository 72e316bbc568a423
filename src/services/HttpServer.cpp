/*
 * Serves HTTP requests on the loopback address. One reading thread runs Loop: it accepts
 * connections, reads them without blocking and enforces the request deadline, and Dispatch gives a
 * complete request to a new thread that runs Answer. A descriptor belongs to the reading thread
 * until that hand-over, then to the answering thread, which closes it. The lists of connections
 * and answering threads are touched by the reading thread alone, and by Stop once that thread is
 * joined. Routes, logger and error handler are read from answering threads without a lock, so set
 * them before Start.
 */
#include "services/HttpServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

namespace lw {

namespace {

using Clock = std::chrono::steady_clock;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Each connection carries one answer and says so with Connection: close. An empty 204 has no
// content headers. For a HEAD request withBody is false, yet Content-Length still gives the size
// of the body left out.
std::string AnswerText(const HttpServerResponse& res, bool withBody) {
    std::string text = "HTTP/1.1 " + std::to_string(res.status) + " " + Reason(res.status) + "\r\n";
    if (!res.body.empty() || res.status != 204) {
        text += "Content-Type: " + res.contentType + "\r\n";
        text += "Content-Length: " + std::to_string(res.body.size()) + "\r\n";
    }
    text += "Connection: close\r\n\r\n";
    if (withBody) text += res.body;
    return text;
}

// Sends all of `text` before `deadline`, or gives up.
void SendAll(int fd, std::string_view text, Clock::time_point deadline) {
    while (!text.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE could end
        // the whole process.
        const ssize_t sent = send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            text.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return;
        // Rounded up, so that a remainder of 0.4 ms waits 1 ms rather than counting as no time
        // left.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        pollfd watched{fd, POLLOUT, 0};
        // The result is not needed: the loop tries to send again and checks the deadline itself.
        // The cap of 60000 ms keeps the wait within an int.
        poll(&watched, 1, static_cast<int>(std::min<int64_t>(left, 60000)));
    }
}

// A refusal written by the reading thread: short, sent without waiting, then the connection closes.
void Refuse(int fd, int status, const std::string& why) {
    HttpServerResponse res;
    res.SetJson(status, nlohmann::json{{"error", why}}.dump());
    // With a deadline of now, SendAll makes its first attempt and gives up when the socket would
    // block, so a slow peer cannot hold up the reading thread.
    SendAll(fd, AnswerText(res, true), Clock::now());
    shutdown(fd, SHUT_WR);
    close(fd);
}

}  // namespace

std::optional<std::string> HttpServerRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (HttpMessageReader::SameName(key, name)) return value;
    return std::nullopt;
}

struct HttpServer::Impl {
    struct Connection {
        int fd;
        Clock::time_point deadline;
        HttpMessageReader reader;
    };
    struct Answering {
        std::thread thread;
        // Shared with the thread and set as its last step, so Reap can tell that a join will not
        // wait for a handler.
        std::shared_ptr<std::atomic<bool>> done;
    };

    Options options;
    std::map<std::string, std::map<std::string, Handler>> routes;  // path, then method
    std::function<void(const HttpServerRequest&, const HttpServerResponse&)> logger;
    std::function<void(const HttpServerRequest&, HttpServerResponse&, const std::string&)> onError;

    int listener = -1;
    int wake = -1;
    int port = 0;
    bool started = false;
    std::atomic<bool> running{false};
    std::thread reading;
    std::list<Connection> connections;
    std::list<Answering> answering;

    void Answer(int fd, HttpServerRequest request) {
        HttpServerResponse res;
        const bool head = request.method == "HEAD";
        auto path = routes.find(request.path);
        if (path == routes.end()) {
            res.SetJson(404, R"({"error":"no such path"})");
        } else {
            // HEAD is answered by the GET handler, whose body is then left off; a HEAD route is
            // used only where the path has no GET. The handler still sees HEAD as the method.
            auto route = path->second.find(head ? "GET" : request.method);
            if (route == path->second.end() && head) route = path->second.find("HEAD");
            if (route == path->second.end()) {
                res.SetJson(405, R"({"error":"method not allowed here"})");
            } else {
                try {
                    route->second(request, res);
                } catch (const std::exception& e) {
                    // Drops what the handler had filled in before it threw. onError gets the
                    // exception text and may still change the answer, as it is sent afterwards.
                    res = HttpServerResponse{};
                    res.SetJson(500, R"({"error":"internal failure"})");
                    if (onError) onError(request, res, e.what());
                } catch (...) {
                    res = HttpServerResponse{};
                    res.SetJson(500, R"({"error":"internal failure"})");
                    if (onError) onError(request, res, "unknown failure");
                }
            }
        }
        SendAll(fd, AnswerText(res, !head), Clock::now() + options.writeDeadline);
        shutdown(fd, SHUT_WR);
        close(fd);
        // Called after the connection is closed, on the answering thread, so several calls can
        // overlap.
        if (logger) logger(request, res);
    }

    void Dispatch(Connection& c) {
        HttpServerRequest request;
        request.method = c.reader.method();
        const std::string& target = c.reader.target();
        const size_t question = target.find('?');
        // Splits the target at the first question mark: "/a?b=1" gives path "/a" and query "b=1".
        // Without one, npos makes substr take the whole target.
        request.path = target.substr(0, question);
        if (question != std::string::npos) request.query = target.substr(question + 1);
        request.headers = c.reader.headers();
        request.body = c.reader.TakeBody();
        // Finished threads are taken out first, so they do not count against maxAnswering.
        Reap();
        if (static_cast<int>(answering.size()) >= options.maxAnswering) {
            Refuse(c.fd, 503, "too many requests at once");
            return;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The thread owns the request and copies the descriptor number, since c is erased once
        // ReadFrom returns true.
        answering.push_back({std::thread([this, fd = c.fd, done, request = std::move(request)]() mutable {
                                 Answer(fd, std::move(request));
                                 done->store(true);
                             }),
                             done});
    }

    void Reap() {
        for (auto it = answering.begin(); it != answering.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = answering.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Accept() {
        while (static_cast<int>(connections.size()) < options.maxConnections) {
            // accept4 sets non-blocking mode in the same step; ReadFrom relies on it to return
            // when nothing is left to read.
            const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            // The deadline is fixed at accept and not moved later, so a client that sends a byte
            // now and then cannot stretch it.
            connections.push_back({fd, Clock::now() + options.requestDeadline,
                                   HttpMessageReader(HttpMessageReader::Kind::Request,
                                                     {options.maxHeadBytes, options.maxBodyBytes})});
        }
    }

    // Reads what is there; true when the connection is finished with (handed on or closed).
    bool ReadFrom(Connection& c) {
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
            HttpMessageReader::State state;
            if (got > 0) {
                state = c.reader.Feed(std::string_view(buffer, static_cast<size_t>(got)));
            } else if (got == 0) {
                state = c.reader.Finish();
            } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return false;
            } else {
                close(c.fd);
                return true;
            }
            if (state == HttpMessageReader::State::Done) {
                Dispatch(c);
                return true;
            }
            if (state == HttpMessageReader::State::Failed) {
                if (got == 0) {
                    close(c.fd);  // gone before it finished asking: no one to answer
                } else {
                    const int status = !c.reader.tooLarge() ? 400 : c.reader.headComplete() ? 413 : 431;
                    Refuse(c.fd, status, c.reader.error());
                }
                return true;
            }
        }
    }

    void Loop() {
        std::vector<pollfd> watched;
        // owners[i] belongs to watched[i + 2], as the first two places are the wake-up descriptor
        // and the listener. List iterators are kept because erasing one connection leaves the
        // others valid.
        std::vector<std::list<Connection>::iterator> owners;
        while (running) {
            watched.clear();
            owners.clear();
            watched.push_back({wake, POLLIN, 0});
            const bool room = static_cast<int>(connections.size()) < options.maxConnections;
            // poll skips a negative descriptor. With no room the listener is left out, since a
            // waiting client would otherwise wake poll at once on every turn.
            watched.push_back({room ? listener : -1, POLLIN, 0});
            // The wait is a second at most, so that finished answering threads are joined even
            // when no traffic comes.
            Clock::time_point soonest = Clock::now() + std::chrono::seconds(1);
            for (auto it = connections.begin(); it != connections.end(); ++it) {
                watched.push_back({it->fd, POLLIN, 0});
                owners.push_back(it);
                soonest = std::min(soonest, it->deadline);
            }
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now()).count();
            // A deadline already passed gives a negative wait, which poll would take as no time
            // limit, hence the 0.
            const int ready =
                poll(watched.data(), watched.size(), static_cast<int>(std::max<int64_t>(wait, 0)));
            if (ready < 0 && errno != EINTR) break;
            if (watched[0].revents != 0) break;
            for (size_t i = 0; i < owners.size(); ++i) {
                if (watched[i + 2].revents == 0) continue;
                if (ReadFrom(*owners[i])) connections.erase(owners[i]);
            }
            const Clock::time_point now = Clock::now();
            // Runs after the reads, so a request whose last bytes came in this turn is handed on
            // rather than timed out.
            for (auto it = connections.begin(); it != connections.end();) {
                if (it->deadline <= now) {
                    Refuse(it->fd, 408,
                           "the request took longer than " + std::to_string(options.requestDeadline.count()) +
                               " ms");
                    it = connections.erase(it);
                } else {
                    ++it;
                }
            }
            if (watched[1].revents != 0) Accept();
            Reap();
        }
        for (Connection& c : connections) close(c.fd);
        connections.clear();
    }
};

HttpServer::HttpServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

HttpServer::~HttpServer() {
    Stop();
}

void HttpServer::Route(std::string method, std::string path, Handler handler) {
    impl_->routes[std::move(path)][std::move(method)] = std::move(handler);
}

void HttpServer::SetLogger(std::function<void(const HttpServerRequest&, const HttpServerResponse&)> logger) {
    impl_->logger = std::move(logger);
}

void HttpServer::SetErrorHandler(
    std::function<void(const HttpServerRequest&, HttpServerResponse&, const std::string&)> handler) {
    impl_->onError = std::move(handler);
}

bool HttpServer::Start(std::string* error) {
    auto fail = [this, error](std::string reason) {
        if (impl_->listener >= 0) close(impl_->listener);
        impl_->listener = -1;
        if (error) *error = std::move(reason);
        return false;
    };
    Impl& s = *impl_;
    if (s.started) return fail("this server was started before; make a new one");
    s.started = true;
    if (s.options.port < 0 || s.options.port > 65535)
        return fail("no such port " + std::to_string(s.options.port));
    s.listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s.listener < 0) return fail(std::string("cannot make a socket: ") + std::strerror(errno));
    // Address reuse only, not port sharing: a second server on the same port must fail, not split the
    // game's requests between two running copies without a word.
    const int yes = 1;
    setsockopt(s.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(s.options.port));
    socklen_t size = sizeof address;
    if (bind(s.listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(s.listener, 128) != 0)
        return fail("cannot listen on 127.0.0.1:" + std::to_string(s.options.port) + ": " +
                    std::strerror(errno));
    // Asks which port was bound: with options.port 0 the system picks a free one, and port() must
    // report that.
    getsockname(s.listener, reinterpret_cast<sockaddr*>(&address), &size);
    s.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (s.wake < 0) return fail(std::string("cannot make a wake-up descriptor: ") + std::strerror(errno));
    s.port = ntohs(address.sin_port);
    // Set before the thread starts, or Loop could see false and return at once.
    s.running = true;
    s.reading = std::thread([&s] { s.Loop(); });
    return true;
}

void HttpServer::Stop() {
    Impl& s = *impl_;
    if (!s.reading.joinable()) return;
    s.running = false;
    const uint64_t one = 1;
    // Wakes poll at once; otherwise the loop would notice the cleared flag only after its wait, up
    // to a second later.
    [[maybe_unused]] const ssize_t written = write(s.wake, &one, sizeof one);
    s.reading.join();
    // The reading thread is gone, so the list no longer changes. The join waits for each handler
    // to return, however long it takes.
    for (Impl::Answering& a : s.answering) a.thread.join();
    s.answering.clear();
    // Closed after the join, as the loop polls both descriptors until it ends.
    close(s.listener);
    close(s.wake);
    s.listener = s.wake = -1;
    s.port = 0;
}

bool HttpServer::running() const {
    return impl_->running;
}

int HttpServer::port() const {
    return impl_->port;
}

}  // namespace lw
