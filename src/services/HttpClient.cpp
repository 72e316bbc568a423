/*
 * Puts two front ends on the virtual Send: Start runs it through a task, Request blocks the
 * caller.
 */
#include "services/HttpClient.h"

#include "services/HttpRequestTask.h"

namespace lw {

std::unique_ptr<HttpRequestTask> HttpClient::Start(HttpRequest request) {
    return std::make_unique<HttpRequestTask>(*this, std::move(request));
}

HttpResponse HttpClient::Request(std::string method, std::string url, std::string body, HttpHeaders headers,
                                 std::chrono::milliseconds timeout) {
    HttpRequest request{std::move(method), std::move(url), std::move(body), std::move(headers), timeout};
    // A default stop token never signals, so this call cannot be canceled.
    return Send(request, {});
}

}  // namespace lw
