#pragma once
// HTTP for the browser build through the page's fetch(), with the same contract as the desktop client:
// the request's time-out bounds the whole exchange (fetch is aborted then), and every failure is an
// answer with status 0 and a reason. Fetch runs on the page's main thread, so Send, which waits, must be
// called from a worker thread (HttpClient::Start's task, the flags client's fetch); called on the main
// thread it answers at once with an error instead of freezing the page.
//
// The services must allow this page's origin (CORS); a refused cross-origin request reads as no answer.

#include "services/HttpClient.h"

namespace lw {

class WebHttpClient final : public HttpClient {
public:
    HttpResponse Send(const HttpRequest& request, lw::stop_token stop) override;
};

}  // namespace lw
