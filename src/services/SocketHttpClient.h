#pragma once
// The HTTP client of a real run, on plain sockets (and OpenSSL for https://). One fresh connection per
// request (the services are asked a handful of times per session, so there is nothing to gain from
// keeping connections), which also makes Send safe to call from several threads at once.
//
// Everything is bounded. The time-out covers the whole exchange: connecting, sending and reading all wait
// on one deadline, so a server that trickles bytes cannot hold a request open. The answer is read through
// HttpMessageReader with a cap on its headers and on its body (HttpRequest::maxResponseBodyBytes), so a
// server that sends without end costs at most the cap. A stop request wakes the exchange at once.
// Name lookup is the one step it cannot interrupt; the resolver's own time-outs bound that.
// https:// addresses verify the server's certificate and name against the system's certificate store.
// Redirects are not followed: a redirect is an answer like any other.

#include "services/HttpClient.h"

namespace lw {

class SocketHttpClient final : public HttpClient {
public:
    static constexpr size_t kMaxResponseHeadBytes = 16 * 1024;

    HttpResponse Send(const HttpRequest& request, lw::stop_token stop) override;
};

}  // namespace lw
