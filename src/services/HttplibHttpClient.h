#pragma once
// The HTTP client of a real run, over cpp-httplib. One fresh connection per request (the services are
// asked a handful of times per session, so there is nothing to gain from keeping connections), which also
// makes Send safe to call from several threads at once.
//
// The time-out is hard: connecting, sending and each read are bounded by it, and a watchdog ends the
// exchange when the whole of it takes longer (a server that trickles bytes cannot hold a request open).
// Name lookup is the one step it cannot interrupt; the resolver's own time-outs bound that.
// https:// addresses verify the server's certificate against the system's certificate store.
// Redirects are not followed: a redirect is an answer like any other.

#include "services/HttpClient.h"

namespace lw {

class HttplibHttpClient final : public HttpClient {
public:
    HttpResponse Send(const HttpRequest& request, std::stop_token stop) override;
};

}  // namespace lw
