#include "services/HttplibHttpClient.h"

#include <httplib.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <mutex>
#include <thread>

#include "services/HttpUrl.h"

namespace lw {

namespace {

using Clock = std::chrono::steady_clock;

HttpResponse NoAnswer(std::string error) {
    return HttpResponse{0, {}, std::move(error)};
}

std::string TimedOut(std::chrono::milliseconds timeout) {
    return "timed out after " + std::to_string(timeout.count()) + " ms";
}

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// A line break in a header value would let a value smuggle in headers of its own.
bool IsHeaderValue(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos;
}

// Writing to a connection the server has already closed raises SIGPIPE, which ends the process by default.
// The signal is blocked on this thread for the exchange, and one that arrived meanwhile is taken off.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeGuard() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &now) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool wasPending_ = false;
};

// httplib bounds each read and write by its time-outs, not the exchange as a whole. The watchdog shuts
// the connection down from outside when the deadline passes or a stop is requested; the blocked read then
// returns at once.
class Watchdog {
public:
    enum class Verdict { InTime, TimedOut, Canceled };

    Watchdog(httplib::ClientImpl& client, Clock::time_point deadline, std::stop_token stop)
        : thread_([this, &client, deadline, stop] { Watch(client, deadline, stop); }) {}
    ~Watchdog() {
        if (thread_.joinable()) Finish();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Called once the exchange has ended, on its own or because the watchdog ended it.
    Verdict Finish() {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        wake_.notify_all();
        thread_.join();
        return verdict_;
    }

private:
    void Watch(httplib::ClientImpl& client, Clock::time_point deadline, std::stop_token stop) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_until(lock, stop, deadline, [this] { return over_; })) return;
        verdict_ = stop.stop_requested() ? Verdict::Canceled : Verdict::TimedOut;
        lock.unlock();
        client.stop();
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    bool over_ = false;
    Verdict verdict_ = Verdict::InTime;
    std::thread thread_;  // last: starts once the state above exists
};

std::unique_ptr<httplib::ClientImpl> MakeClient(const HttpUrl& url, std::string& error) {
    if (!url.secure) return std::make_unique<httplib::ClientImpl>(url.host, url.port);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    auto client = std::make_unique<httplib::SSLClient>(url.host, url.port);
    if (!client->is_valid()) {
        error = "could not set up a secure connection";
        return nullptr;
    }
    client->enable_server_certificate_verification(true);
    return client;
#else
    error = "https:// addresses are not available in this build";
    return nullptr;
#endif
}

}  // namespace

HttpResponse HttplibHttpClient::Send(const HttpRequest& request, std::stop_token stop) {
    std::string error;
    const std::optional<HttpUrl> url = HttpUrl::Parse(request.url, &error);
    if (!url) return NoAnswer(error);
    if (!IsToken(request.method)) return NoAnswer("invalid HTTP method");
    for (const auto& [name, value] : request.headers)
        if (!IsToken(name) || !IsHeaderValue(value)) return NoAnswer("invalid header \"" + name + "\"");
    if (request.timeout <= std::chrono::milliseconds::zero()) return NoAnswer(TimedOut(request.timeout));
    if (stop.stop_requested()) return NoAnswer("canceled");

    try {
        std::unique_ptr<httplib::ClientImpl> client = MakeClient(*url, error);
        if (!client) return NoAnswer(error);
        const time_t seconds = static_cast<time_t>(request.timeout.count() / 1000);
        const time_t micros = static_cast<time_t>(request.timeout.count() % 1000 * 1000);
        client->set_connection_timeout(seconds, micros);
        client->set_read_timeout(seconds, micros);
        client->set_write_timeout(seconds, micros);
        client->set_keep_alive(false);
        client->set_follow_location(false);
        client->set_url_encode(false);  // HttpUrl has already encoded what needs it

        httplib::Request outgoing;
        outgoing.method = request.method;
        outgoing.path = url->target;
        outgoing.body = request.body;
        for (const auto& [name, value] : request.headers) outgoing.headers.emplace(name, value);
        if (url->host.find(':') != std::string::npos && !outgoing.has_header("Host"))
            outgoing.headers.emplace("Host", "[" + url->host + "]:" + std::to_string(url->port));

        SigpipeGuard sigpipe;
        const Clock::time_point started = Clock::now();
        Watchdog watchdog(*client, started + request.timeout, stop);
        httplib::Result result = client->send(outgoing);
        const Watchdog::Verdict verdict = watchdog.Finish();

        // A connection shut down by the watchdog can look like a complete answer with a cut-off body.
        if (verdict == Watchdog::Verdict::Canceled) return NoAnswer("canceled");
        if (verdict == Watchdog::Verdict::TimedOut) return NoAnswer(TimedOut(request.timeout));
        if (!result) {
            if (Clock::now() - started >= request.timeout) return NoAnswer(TimedOut(request.timeout));
            return NoAnswer(httplib::to_string(result.error()));
        }
        return HttpResponse{result->status, std::move(result->body), {}};
    } catch (const std::exception& e) {
        return NoAnswer(std::string("HTTP client failure: ") + e.what());
    }
}

std::shared_ptr<HttpClient> MakeHttpClient() {
    return std::make_shared<HttplibHttpClient>();
}

}  // namespace lw
