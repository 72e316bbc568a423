#pragma once
// A hostile HTTP server on 127.0.0.1 for tests: it reads each request's head, then writes whatever bytes
// the test's script produces, for as long as the client takes them (or until the script ends), and counts
// what it managed to send. Each connection is served on the server's one thread, one after another.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace lw::test {

class RawReplyServer {
public:
    // Sends bytes to the client; false once the client has gone.
    using Send = std::function<bool(std::string_view)>;
    using Script = std::function<void(const Send&)>;

    explicit RawReplyServer(Script script) : script_(std::move(script)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 64) != 0)
            return;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawReplyServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        close(listener_);
    }
    RawReplyServer(const RawReplyServer&) = delete;
    RawReplyServer& operator=(const RawReplyServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Bytes the script got into the client's socket, over every connection.
    size_t bytesSent() const { return sent_; }

private:
    void Serve() {
        while (!stopping_) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            ReadHead(client);
            script_([this, client](std::string_view bytes) {
                while (!bytes.empty()) {
                    if (stopping_) return false;
                    const ssize_t n = send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                    if (n <= 0) return false;
                    sent_ += static_cast<size_t>(n);
                    bytes.remove_prefix(static_cast<size_t>(n));
                }
                return true;
            });
            close(client);
        }
    }

    // Up to the blank line after the headers, within a second and 64 KiB.
    static void ReadHead(int client) {
        std::string head;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024 &&
               std::chrono::steady_clock::now() < until) {
            pollfd watched{client, POLLIN, 0};
            if (poll(&watched, 1, 100) <= 0) continue;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<size_t>(n));
        }
    }

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> sent_{0};
    std::thread thread_;
};

}  // namespace lw::test
