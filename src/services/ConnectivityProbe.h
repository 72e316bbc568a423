#pragma once
// "Can we reach the network?" answered by one HEAD request to the probe address. Constructing a probe
// starts it; the main thread polls IsDone() on later frames and then reads IsConnected(). Only a 200
// that arrived in time counts as connected; any other status, a network error or no answer within the
// time-out means offline. With no probe address set the game is offline: the probe answers at once and
// sends nothing.

#include <chrono>
#include <memory>
#include <string>

#include "services/HttpClient.h"
#include "services/HttpRequestTask.h"

namespace lw {

class ConnectivityProbe {
public:
    static constexpr std::chrono::milliseconds kTimeout{5000};

    // `client` must outlive the probe.
    ConnectivityProbe(HttpClient& client, std::string url, std::chrono::milliseconds timeout = kTimeout);

    bool IsDone() const { return task_->IsDone(); }
    // False until IsDone().
    bool IsConnected() const { return IsDone() && IsConnectedAnswer(task_->Result()); }
    // The answer the verdict was drawn from (status 0 and an error text when there was none).
    const HttpResponse& Answer() const { return task_->Result(); }

    static bool IsConnectedAnswer(const HttpResponse& response);

private:
    std::unique_ptr<HttpRequestTask> task_;
};

}  // namespace lw
