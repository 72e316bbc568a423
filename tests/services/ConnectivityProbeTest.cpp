/*
 * Checks how a ConnectivityProbe turns one HTTP answer into a connected or offline verdict. The
 * probe sends its request while it is being constructed; its user then polls IsDone and reads
 * IsConnected. The cases with a scripted client can read the verdict straight away, while the last
 * two go through sockets to a loopback server and have to wait within a limit.
 */
#include "services/ConnectivityProbe.h"

#include <gtest/gtest.h>

#include <chrono>

#include "LoopbackServer.h"
#include "services/SocketHttpClient.h"

namespace lw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Records what it is asked and answers at once, so that the probe's verdict is there on the same frame.
class ScriptedHttpClient : public HttpClient {
public:
    explicit ScriptedHttpClient(HttpResponse answer) : answer_(std::move(answer)) {}

    HttpResponse Send(const HttpRequest& request, std::stop_token) override {
        requests.push_back(request);
        return answer_;
    }
    std::unique_ptr<HttpRequestTask> Start(HttpRequest request) override {
        return HttpRequestTask::Finished(Send(request, {}));
    }

    std::vector<HttpRequest> requests;

private:
    HttpResponse answer_;
};

// Polls about every millisecond on the steady clock. The last line asks once more, so a probe that
// finishes just as the limit passes still counts as done.
bool WaitUntilDone(const ConnectivityProbe& probe, std::chrono::milliseconds limit) {
    const auto started = Clock::now();
    while (!probe.IsDone() && Clock::now() - started < limit) std::this_thread::sleep_for(1ms);
    return probe.IsDone();
}

TEST(ConnectivityProbe, SendsOneHeadRequestWithAFiveSecondTimeOut) {
    ScriptedHttpClient client({200, "", ""});
    ConnectivityProbe probe(client, "http://127.0.0.1:1/probe");
    ASSERT_EQ(client.requests.size(), 1u);
    EXPECT_EQ(client.requests[0].method, "HEAD");
    EXPECT_EQ(client.requests[0].url, "http://127.0.0.1:1/probe");
    EXPECT_EQ(client.requests[0].timeout, 5000ms);
    EXPECT_TRUE(probe.IsDone());
    EXPECT_TRUE(probe.IsConnected());
}

TEST(ConnectivityProbe, OnlyATransportCleanTwoHundredMeansConnected) {
    struct Case {
        HttpResponse answer;
        bool connected;
    };
    // A 200 that comes with an error text is offline, because the exchange did not end well. 204
    // and 301 are offline too: exactly 200 is needed, not just any answer from a server.
    const Case cases[] = {
        {{200, "", ""}, true},
        {{200, "", "timed out after 5000 ms"}, false},
        {{0, "", "Could not establish connection"}, false},
        {{204, "", ""}, false},
        {{301, "", ""}, false},
        {{404, "", ""}, false},
        {{500, "", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.status);
        EXPECT_EQ(ConnectivityProbe::IsConnectedAnswer(c.answer), c.connected);
    }
}

TEST(ConnectivityProbe, NoAddressMeansOfflineAtOnceWithoutARequest) {
    // This client would answer 200, so the offline verdict can come only from the empty address.
    ScriptedHttpClient client({200, "", ""});
    ConnectivityProbe probe(client, "");
    EXPECT_TRUE(client.requests.empty());
    EXPECT_TRUE(probe.IsDone());
    EXPECT_FALSE(probe.IsConnected());
    EXPECT_FALSE(probe.Answer().error.empty());
}

// The same verdicts over the real network path, against a server on loopback.
TEST(ConnectivityProbe, JudgesRealAnswersOnLoopback) {
    test::LoopbackServer server;
    ASSERT_TRUE(server.running());
    SocketHttpClient client;
    struct Case {
        std::string url;
        bool connected;
    };
    // Six of the eight addresses reach the server. The closed port and the malformed address do
    // not, which gives the count of 6 at the end.
    const Case cases[] = {
        {server.Url("/status/200"), true},
        {server.Url("/ok"), true},
        {server.Url("/status/204"), false},
        {server.Url("/missing"), false},
        {server.Url("/throttled"), false},
        {server.Url("/status/503"), false},
        {"http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/probe", false},
        {"not an address", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ConnectivityProbe probe(client, c.url);
        ASSERT_TRUE(WaitUntilDone(probe, 3s));
        EXPECT_EQ(probe.IsConnected(), c.connected) << probe.Answer().error;
    }
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    for (const std::string& request : server.seen()) EXPECT_EQ(request.rfind("HEAD ", 0), 0u) << request;
    EXPECT_EQ(server.seen().size(), 6u) << "one request per probe that had an address to go to";
}

TEST(ConnectivityProbe, ServerThatDoesNotAnswerInTimeMeansOffline) {
    test::LoopbackServer server;
    ASSERT_TRUE(server.running());
    SocketHttpClient client;
    const auto started = Clock::now();
    ConnectivityProbe probe(client, server.Url("/slow"), 300ms);
    EXPECT_FALSE(probe.IsConnected()) << "not connected while the answer is still out";
    // The wait is far longer than the probe's own 300 ms. A probe that ignored its limit would
    // still finish here with the slow answer, and then fail the 3 s check below.
    ASSERT_TRUE(WaitUntilDone(probe, 10s));
    EXPECT_LT(Clock::now() - started, 3s) << "before the slow answer's 5 s";
    EXPECT_FALSE(probe.IsConnected());
    EXPECT_NE(probe.Answer().error.find("timed out"), std::string::npos) << probe.Answer().error;
}

}  // namespace
}  // namespace lw
