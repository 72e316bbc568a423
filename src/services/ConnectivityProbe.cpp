/*
 * Sends one HEAD request, or makes an already finished answer when none can be sent, and judges
 * the result.
 */
#include "services/ConnectivityProbe.h"

namespace lw {

ConnectivityProbe::ConnectivityProbe(HttpClient& client, std::string url, std::chrono::milliseconds timeout) {
    if (url.empty()) {
        task_ = HttpRequestTask::Finished(HttpResponse{0, {}, "offline: no probe address set"});
        return;
    }
    HttpRequest request;
    request.method = "HEAD";
    request.url = std::move(url);
    request.timeout = timeout;
    task_ = client.Start(std::move(request));
    // The header's methods dereference task_ without a check, so a null from Start becomes a
    // finished answer with status 0.
    if (!task_) task_ = HttpRequestTask::Finished(HttpResponse{0, {}, "the HTTP client started no request"});
}

bool ConnectivityProbe::IsConnectedAnswer(const HttpResponse& response) {
    return response.status == 200 && response.error.empty();
}

}  // namespace lw
