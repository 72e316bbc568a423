/*
 * Sends one HTTP request over a fresh non-blocking socket and turns whatever happens into an
 * HttpResponse. Send() checks the request, then an Exchange connects, optionally adds TLS, writes
 * the request text and reads bytes that HttpMessageReader assembles into the answer. Reads, writes
 * and handshakes try first and, when the socket is not ready, go to Wait(), which watches the
 * socket, the shared deadline and a wake-up descriptor together. The first failure is kept in the
 * Exchange and decides the result, so a half-read answer is not returned as a complete one.
 */
#include "services/SocketHttpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>

#include "services/HttpUrl.h"

namespace lw {

namespace {

using Clock = std::chrono::steady_clock;

// Status 0 marks a request that got no usable answer; the text says why.
HttpResponse NoAnswer(std::string error) {
    return HttpResponse{0, {}, std::move(error)};
}

std::string TimedOut(std::chrono::milliseconds timeout) {
    return "timed out after " + std::to_string(timeout.count()) + " ms";
}

// A line break in a header value would let a value smuggle in headers of its own.
bool IsHeaderValue(std::string_view text) {
    // The length is passed explicitly because the set ends in a NUL byte, which would otherwise be
    // taken for the end of the literal and left out.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos;
}

// The client writes the message framing itself.
bool IsFramingHeader(std::string_view name) {
    // A caller's copy of one of these could contradict the length or the connection handling that
    // RequestText() writes, so they are dropped there.
    return HttpMessageReader::SameName(name, "Content-Length") ||
           HttpMessageReader::SameName(name, "Transfer-Encoding") ||
           HttpMessageReader::SameName(name, "Connection");
}

// Writing to a connection the server has already closed raises SIGPIPE, which ends the process by default
// (OpenSSL writes with plain write()). The signal is blocked on this thread for the exchange, and one that
// arrived meanwhile is taken off.
class SigpipeGuard {
public:
    SigpipeGuard() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        // Notes a SIGPIPE that was already waiting before the exchange. That one belongs to
        // someone else, and the destructor leaves it pending.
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
            // Takes the signal without waiting, thanks to the zero time-out; the loop only repeats
            // when another signal interrupts the call.
            while (sigtimedwait(&pipe_, nullptr, &now) == -1 && errno == EINTR) {
            }
        }
        // The old mask comes back last. Unblocking while our SIGPIPE was still pending would
        // deliver it on the spot.
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool wasPending_ = false;
};

// Reports the oldest queued OpenSSL error and empties the queue, which is kept per thread, so that
// leftovers do not show up in a later message.
std::string TlsErrorText() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "the connection failed";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// One connection with one deadline. Every wait goes through Wait(), which also wakes on a stop request.
class Exchange {
public:
    enum class Outcome { Fine, TimedOut, Canceled, Failed };

    // A stop is turned into a readable descriptor, because poll() can watch that but not a stop
    // token. If the stop was requested before this point, the callback runs right here and the
    // first Wait() sees it.
    Exchange(Clock::time_point deadline, lw::stop_token stop) : deadline_(deadline) {
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wake_ >= 0)
            onStop_.emplace(std::move(stop), [fd = wake_] {
                // This may run on the thread that asks for the stop, so it touches nothing of the
                // Exchange but a copy of the descriptor number.
                const uint64_t one = 1;
                [[maybe_unused]] const ssize_t written = write(fd, &one, sizeof one);
            });
    }
    ~Exchange() {
        // Removing the callback also waits for one that is running on another thread. Only then
        // can wake_ be closed without a late write reaching a descriptor number that has been
        // reused.
        onStop_.reset();
        if (ssl_) SSL_free(ssl_);
        if (context_) SSL_CTX_free(context_);
        if (fd_ >= 0) close(fd_);
        if (wake_ >= 0) close(wake_);
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    Outcome outcome() const { return outcome_; }
    const std::string& error() const { return error_; }

    // Tries the resolved addresses in order and keeps the first that accepts, so a host with an
    // unreachable IPv6 address can still be reached over IPv4. When all refuse, the error carries
    // the reason of the last one.
    bool Connect(const HttpUrl& url) {
        if (wake_ < 0) return Fail("cannot make a wake-up descriptor: " + std::string(std::strerror(errno)));
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(url.port);
        const int looked = getaddrinfo(url.host.c_str(), port.c_str(), &hints, &found);
        if (looked != 0) return Fail("cannot find " + url.host + ": " + gai_strerror(looked));
        std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
        std::string reason = "no address for " + url.host;
        for (addrinfo* a = found; a; a = a->ai_next) {
            fd_ = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd_ < 0) {
                reason = std::strerror(errno);
                continue;
            }
            if (connect(fd_, a->ai_addr, a->ai_addrlen) == 0) break;
            if (errno == EINPROGRESS) {
                // A time-out or a stop ends the whole attempt instead of moving to the next
                // address, since all addresses share the one deadline.
                if (!Wait(POLLOUT)) return false;
                int problem = 0;
                socklen_t size = sizeof problem;
                // A writable socket only means that the connection attempt has ended. SO_ERROR
                // tells whether it succeeded, with 0 for success.
                getsockopt(fd_, SOL_SOCKET, SO_ERROR, &problem, &size);
                if (problem == 0) break;
                reason = std::strerror(problem);
            } else {
                reason = std::strerror(errno);
            }
            close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0) return Fail("cannot connect to " + url.host + ":" + port + ": " + reason);
        return !url.secure || StartTls(url.host);
    }

    // Sends all of the data, going round again after partial writes. With 1000 bytes to send and
    // 600 taken, the next round starts at byte 600.
    bool Write(std::string_view data) {
        while (!data.empty()) {
            if (ssl_) {
                size_t written = 0;
                // After a want-read or want-write OpenSSL expects the same data again; the view
                // only moves on success, so the retry passes it unchanged.
                const int r = SSL_write_ex(ssl_, data.data(), data.size(), &written);
                if (r == 1) {
                    data.remove_prefix(written);
                    continue;
                }
                if (!WaitForTls(r, "sending")) return false;
                continue;
            }
            const ssize_t sent = send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                data.remove_prefix(static_cast<size_t>(sent));
            } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                if (!Wait(POLLOUT)) return false;
            } else {
                return Fail("sending failed: " + std::string(std::strerror(errno)));
            }
        }
        return true;
    }

    // Bytes read (more than zero), 0 when the server has closed its side, or nothing on failure.
    std::optional<size_t> Read(char* buffer, size_t size) {
        // Tries the read before waiting. OpenSSL may already hold decrypted bytes, and polling the
        // socket first could then wait for data that has arrived long ago.
        for (;;) {
            if (ssl_) {
                size_t got = 0;
                const int r = SSL_read_ex(ssl_, buffer, size, &got);
                if (r == 1) return got;
                const int kind = SSL_get_error(ssl_, r);
                if (kind == SSL_ERROR_ZERO_RETURN) return 0;
                // A server that closes without saying goodbye ends a body read until the close all the same.
                if (kind == SSL_ERROR_SYSCALL && errno == 0) return 0;
                if (!WaitForTls(r, "reading")) return std::nullopt;
                continue;
            }
            const ssize_t got = recv(fd_, buffer, size, 0);
            if (got >= 0) return static_cast<size_t>(got);
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                if (!Wait(POLLIN)) return std::nullopt;
                continue;
            }
            Fail("reading failed: " + std::string(std::strerror(errno)));
            return std::nullopt;
        }
    }

private:
    // Keeps only the first failure, so a later error cannot hide a time-out or a stop. It returns
    // false so that callers can fail and return in one statement.
    bool Fail(std::string reason, Outcome outcome = Outcome::Failed) {
        if (outcome_ == Outcome::Fine) {
            outcome_ = outcome;
            error_ = std::move(reason);
        }
        return false;
    }

    // Waits until the socket is ready for `events`; false once the deadline passes or a stop comes.
    bool Wait(short events) {
        for (;;) {
            // Rounded up, so 0.4 ms left still waits 1 ms; rounding down would give 0 and count as
            // timed out too early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) return Fail("timed out", Outcome::TimedOut);
            pollfd watched[2] = {{fd_, events, 0}, {wake_, POLLIN, 0}};
            // The cap keeps the value within an int. With 90000 ms left, poll() wakes after 60000,
            // and the next round waits for the remainder.
            const int ready = poll(watched, 2, static_cast<int>(std::min<int64_t>(left.count(), 60000)));
            if (ready < 0 && errno != EINTR)
                return Fail("waiting failed: " + std::string(std::strerror(errno)));
            // Nothing ready, or a signal interrupted the wait: go round and measure the deadline
            // again.
            if (ready <= 0) continue;
            // Checked before the socket, so a stop wins even when data is ready as well.
            if (watched[1].revents != 0) return Fail("canceled", Outcome::Canceled);
            if (watched[0].revents != 0) return true;  // errors and hang-ups show on the next call
        }
    }

    // The direction comes from OpenSSL and not from the caller, because TLS may need to read in
    // order to write, or the other way round.
    bool WaitForTls(int result, const char* doing) {
        const int kind = SSL_get_error(ssl_, result);
        if (kind == SSL_ERROR_WANT_READ) return Wait(POLLIN);
        if (kind == SSL_ERROR_WANT_WRITE) return Wait(POLLOUT);
        return Fail(std::string("secure ") + doing + " failed: " + TlsErrorText());
    }

    bool StartTls(const std::string& host) {
        context_ = SSL_CTX_new(TLS_client_method());
        if (!context_) return Fail("could not set up a secure connection: " + TlsErrorText());
        SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
        // With peer verification on, the handshake itself fails for a certificate that does not
        // check out, so no request bytes are sent on such a connection.
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        if (SSL_CTX_set_default_verify_paths(context_) != 1)
            return Fail("the system's certificates cannot be read: " + TlsErrorText());
        ssl_ = SSL_new(context_);
        if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) return Fail("could not set up a secure connection");
        // Only the parse result matters here, not the bytes. The IPv6 structure is large enough to
        // take the shorter IPv4 form as well.
        in6_addr literal;
        const bool isAddress = inet_pton(AF_INET, host.c_str(), &literal) == 1 ||
                               inet_pton(AF_INET6, host.c_str(), &literal) == 1;
        // An address has to match an IP entry in the certificate, and server name indication is
        // defined for host names only, so the two cases are set up differently. Both must be set
        // before SSL_connect().
        if (isAddress) {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host.c_str());
        } else {
            SSL_set_tlsext_host_name(ssl_, host.c_str());
            SSL_set1_host(ssl_, host.c_str());
        }
        // On a non-blocking socket the handshake takes several rounds, each waiting in the
        // direction OpenSSL names.
        for (;;) {
            const int r = SSL_connect(ssl_);
            if (r == 1) return true;
            const int kind = SSL_get_error(ssl_, r);
            if (kind == SSL_ERROR_WANT_READ) {
                if (!Wait(POLLIN)) return false;
            } else if (kind == SSL_ERROR_WANT_WRITE) {
                if (!Wait(POLLOUT)) return false;
            } else {
                // A rejected certificate is reported by its own reason, which says more than the
                // general handshake error.
                const long verified = SSL_get_verify_result(ssl_);
                if (verified != X509_V_OK)
                    return Fail(std::string("the server's certificate is not trusted: ") +
                                X509_verify_cert_error_string(verified));
                return Fail("the secure handshake failed: " + TlsErrorText());
            }
        }
    }

    Clock::time_point deadline_;
    int fd_ = -1;
    int wake_ = -1;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    Outcome outcome_ = Outcome::Fine;
    std::string error_;
    std::optional<std::stop_callback<std::function<void()>>> onStop_;
};

// Builds the head and body as one string. Headers go in unescaped, so Send() must have checked the
// names and values before.
std::string RequestText(const HttpRequest& request, const HttpUrl& url) {
    std::string text = request.method + " " + url.target + " HTTP/1.1\r\n";
    bool hostGiven = false;
    for (const auto& [name, value] : request.headers) {
        if (IsFramingHeader(name)) continue;
        hostGiven = hostGiven || HttpMessageReader::SameName(name, "Host");
        text += name + ": " + value + "\r\n";
    }
    if (!hostGiven) {
        // An IPv6 host needs brackets to keep its colons apart from the port: "::1" on port 8080
        // becomes "[::1]:8080". The usual port is left out, so https on 443 sends the bare host.
        const bool ipv6 = url.host.find(':') != std::string::npos;
        text += "Host: " + (ipv6 ? "[" + url.host + "]" : url.host);
        const uint16_t usual = url.secure ? 443 : 80;
        if (url.port != usual) text += ":" + std::to_string(url.port);
        text += "\r\n";
    }
    // An empty POST or PUT still states a length of 0, so the server knows no body follows; a GET
    // without a body sends no length at all.
    if (!request.body.empty() || request.method == "POST" || request.method == "PUT")
        text += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
    text += "Connection: close\r\n\r\n";
    text += request.body;
    return text;
}

}  // namespace

HttpResponse SocketHttpClient::Send(const HttpRequest& request, lw::stop_token stop) {
    std::string error;
    const std::optional<HttpUrl> url = HttpUrl::Parse(request.url, &error);
    if (!url) return NoAnswer(error);
    if (!HttpMessageReader::IsToken(request.method)) return NoAnswer("invalid HTTP method");
    for (const auto& [name, value] : request.headers)
        if (!HttpMessageReader::IsToken(name) || !IsHeaderValue(value))
            return NoAnswer("invalid header \"" + name + "\"");
    // The request is checked completely before a socket is opened, so the refusals up to here cost
    // no network traffic.
    if (request.timeout <= std::chrono::milliseconds::zero()) return NoAnswer(TimedOut(request.timeout));
    if (stop.stop_requested()) return NoAnswer("canceled");

    // Declared before the exchange and so destroyed after it: SIGPIPE stays blocked until the
    // connection is closed.
    SigpipeGuard sigpipe;
    Exchange exchange(Clock::now() + request.timeout, stop);
    // An answer to HEAD may announce a length but carries no body, so the reader has to know the
    // method.
    HttpMessageReader answer(HttpMessageReader::Kind::Response,
                             {kMaxResponseHeadBytes, request.maxResponseBodyBytes}, request.method == "HEAD");
    if (exchange.Connect(*url) && exchange.Write(RequestText(request, *url))) {
        char buffer[16 * 1024];
        while (answer.state() == HttpMessageReader::State::NeedMore) {
            const std::optional<size_t> got = exchange.Read(buffer, sizeof buffer);
            if (!got) break;
            // The end of the connection is passed on as well, because an HTTP answer without a
            // stated length ends exactly there.
            if (*got == 0)
                answer.Finish();
            else
                answer.Feed(std::string_view(buffer, *got));
        }
    }
    // The connection's outcome is judged before the reader's state. A time-out halfway through a
    // body is thus reported as a time-out, and the bytes read so far are dropped.
    switch (exchange.outcome()) {
        case Exchange::Outcome::Canceled:
            return NoAnswer("canceled");
        case Exchange::Outcome::TimedOut:
            return NoAnswer(TimedOut(request.timeout));
        case Exchange::Outcome::Failed:
            return NoAnswer(exchange.error());
        case Exchange::Outcome::Fine:
            break;
    }
    if (answer.state() == HttpMessageReader::State::Failed)
        return NoAnswer("the answer was refused: " + answer.error());
    return HttpResponse{answer.status(), answer.TakeBody(), {}};
}

std::shared_ptr<HttpClient> MakeHttpClient() {
    return std::make_shared<SocketHttpClient>();
}

}  // namespace lw
