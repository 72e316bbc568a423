/*
 * Sends real requests through HttplibHttpClient to a server on the loopback address, both blocking
 * through Request and Send and in the background through Start, which hands back an
 * HttpRequestTask to poll, wait on, cancel or destroy. An answer from the server, whatever its
 * status, comes with an empty error; a failed exchange has status 0 and a reason in its error.
 * Timing checks compare against routes that take seconds to finish, so an early return shows that
 * the client ended the exchange itself.
 */
#include "services/HttplibHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "services/HttpRequestTask.h"

namespace lw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class HttplibHttpClientTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test runs against a server that did not
    // start.
    void SetUp() override { ASSERT_TRUE(server_.running()); }

    // Declared before the client, so it is destroyed after it; tasks local to a test body are gone
    // before either.
    test::LoopbackServer server_;
    HttplibHttpClient client_;
};

TEST_F(HttplibHttpClientTest, AnswersCarryStatusAndBody) {
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"/ok", 200, "hello"},
        {"/missing", 404, "nope"},
        {"/throttled", 429, R"({"throttled_until":"2030-01-01T00:00:00Z"})"},
        {"/status/204", 204, ""},
        {"/status/500", 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse response = client_.Request("GET", server_.Url(c.path));
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.error, "") << "the server answered, so there is no error";
    }
}

TEST_F(HttplibHttpClientTest, PostSendsBodyAndHeaders) {
    const std::string body = R"({"api_key":"k","events":[]})";
    const HttpResponse response = client_.Request("POST", server_.Url("/echo"), body,
                                                  {{"Content-Type", "application/json"}, {"X-Test", "42"}});
    EXPECT_EQ(response.status, 200);
    // The echo route appends "|" and the X-Test value, so one comparison covers both the body and
    // the header.
    EXPECT_EQ(response.body, body + "|42");
}

// The time-out bounds the whole exchange: a server that never answers and one that keeps the answer
// trickling in (each read well inside the time-out) are both cut off in time.
TEST_F(HttplibHttpClientTest, TimeOutBoundsTheWholeExchange) {
    for (const char* path : {"/slow", "/trickle"}) {
        SCOPED_TRACE(path);
        const auto started = Clock::now();
        // The trickle route sends a byte every 100 ms for about 4 s, so a 300 ms limit on each
        // read would not trip; only a limit on the total does. The slow route would answer after 5
        // s.
        const HttpResponse response = client_.Request("GET", server_.Url(path), {}, {}, 300ms);
        const auto took = Clock::now() - started;
        EXPECT_EQ(response.status, 0);
        // Bytes that had already trickled in are discarded, not returned as a partial body.
        EXPECT_EQ(response.body, "");
        EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
        EXPECT_GE(took, 250ms);
        EXPECT_LT(took, 1500ms);
    }
}

TEST_F(HttplibHttpClientTest, RefusedConnectionIsNoAnswer) {
    const std::string url = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/probe";
    const auto started = Clock::now();
    const HttpResponse response = client_.Request("GET", url, {}, {}, 2000ms);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(response.error.find("timed out"), std::string::npos)
        << "refused is not slow: " << response.error;
    // Well under the 2000 ms time-out, so the refusal itself must end the request.
    EXPECT_LT(Clock::now() - started, 1500ms);
}

TEST_F(HttplibHttpClientTest, SecureRequestToAPlainServerFailsCleanly) {
    const std::string url = "https://127.0.0.1:" + std::to_string(server_.port()) + "/ok";
    const auto started = Clock::now();
    const HttpResponse response = client_.Request("GET", url, {}, {}, 2000ms);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    // Above the 2000 ms time-out on purpose: the test accepts a failed handshake as well as a
    // time-out, but no longer wait.
    EXPECT_LT(Clock::now() - started, 2500ms);
}

// Requests that cannot be sent as asked are refused before anything reaches the network.
TEST_F(HttplibHttpClientTest, UnsendableRequestsAreRefusedWithAReason) {
    struct Case {
        // Filled in the order method, URL, body, headers, time-out.
        HttpRequest request;
        const char* error;
    };
    // A working address, so that cases built on it fail for their method, header or time-out and
    // not for their URL.
    const std::string ok = server_.Url("/ok");
    const Case cases[] = {
        {{"GET", "", {}, {}, 1000ms}, "URL"},
        {{"GET", "not a url", {}, {}, 1000ms}, "URL"},
        {{"GET", "ftp://127.0.0.1/", {}, {}, 1000ms}, "URL"},
        {{"GET", "http://127.0.0.1:99999/", {}, {}, 1000ms}, "URL"},
        {{"GET", ok + " trailing", {}, {}, 1000ms}, "URL"},
        {{"GET", "http://127.0.0.1:" + std::to_string(server_.port()) + "/a b", {}, {}, 1000ms}, "URL"},
        {{"G T", ok, {}, {}, 1000ms}, "method"},
        {{"", ok, {}, {}, 1000ms}, "method"},
        {{"GET", ok, {}, {{"X-Test", "1\r\nX-Injected: 1"}}, 1000ms}, "header"},
        {{"GET", ok, {}, {{"Bad Name", "1"}}, 1000ms}, "header"},
        {{"GET", ok, {}, {}, 0ms}, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.method + " " + c.request.url);
        const HttpResponse response = client_.Send(c.request, {});
        EXPECT_EQ(response.status, 0);
        // The word looked for names the part at fault. A time-out of 0 ms counts as already run
        // out.
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
    }
    // The server records a request before routing it, so an empty list shows that none of these
    // got through.
    EXPECT_TRUE(server_.seen().empty());
}

TEST_F(HttplibHttpClientTest, TaskHandsTheAnswerToALaterPoll) {
    // Polling below gives up after 3 s, longer than this 2 s time-out, so even an unanswered task
    // should be done by then.
    std::unique_ptr<HttpRequestTask> task = client_.Start({"GET", server_.Url("/ok"), {}, {}, 2000ms});
    ASSERT_TRUE(task);
    // The main thread's view: look once per frame, never block.
    const auto started = Clock::now();
    while (!task->IsDone() && Clock::now() - started < 3s) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(task->IsDone());
    EXPECT_EQ(task->Result().status, 200);
    EXPECT_EQ(task->Result().body, "hello");
}

TEST_F(HttplibHttpClientTest, TaskIsPendingUntilAnsweredAndCanBeCanceled) {
    // The route holds its answer for 5 s and the time-out is 10 s, so an end within a second can
    // only come from Cancel.
    std::unique_ptr<HttpRequestTask> task = client_.Start({"GET", server_.Url("/slow"), {}, {}, 10s});
    EXPECT_FALSE(task->IsDone());
    // Reading the result early is allowed and gives a placeholder with status 0.
    EXPECT_EQ(task->Result().status, 0);
    EXPECT_EQ(task->Result().error, "pending");
    EXPECT_FALSE(task->WaitFor(50ms));

    const auto started = Clock::now();
    task->Cancel();
    // The 2 s is a ceiling that keeps a failing test from hanging; the stricter limit is checked
    // next.
    ASSERT_TRUE(task->WaitFor(2s));
    EXPECT_LT(Clock::now() - started, 1s);
    EXPECT_EQ(task->Result().status, 0);
    EXPECT_EQ(task->Result().error, "canceled");
}

// Quitting the game while a request is in flight must neither wait out the time-out nor leave a thread
// behind.
TEST_F(HttplibHttpClientTest, DestroyingARunningTaskEndsItPromptly) {
    // Covers a task still waiting for its first byte and one in the middle of a body.
    for (const char* path : {"/slow", "/trickle"}) {
        SCOPED_TRACE(path);
        auto task = client_.Start({"GET", server_.Url(path), {}, {}, 10s});
        std::this_thread::sleep_for(100ms);  // let the exchange get under way
        const auto started = Clock::now();
        // Runs the destructor inside the timed span. Waiting for the server instead would take
        // about 4 s or more.
        task.reset();
        EXPECT_LT(Clock::now() - started, 1s);
    }
}

TEST_F(HttplibHttpClientTest, ConcurrentTasksEachGetTheirOwnAnswer) {
    std::vector<std::unique_ptr<HttpRequestTask>> tasks;
    const char* paths[] = {"/ok", "/missing", "/throttled", "/status/201", "/ok", "/missing"};
    // All tasks are started before any is waited for, so their exchanges can overlap.
    for (const char* path : paths) tasks.push_back(client_.Start({"GET", server_.Url(path), {}, {}, 3s}));
    const int expected[] = {200, 404, 429, 201, 200, 404};
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Waits in starting order, whatever order the answers come in; 5 s outlasts each task's 3
        // s time-out.
        ASSERT_TRUE(tasks[i]->WaitFor(5s)) << paths[i];
        EXPECT_EQ(tasks[i]->Result().status, expected[i]) << paths[i];
    }
}

TEST(HttpRequestTask, FinishedTaskIsDoneAtOnce) {
    // Wraps a ready response given as status, body and error.
    auto task = HttpRequestTask::Finished({503, "busy", ""});
    EXPECT_TRUE(task->IsDone());
    // A zero wait still reports true, because the result is already there.
    EXPECT_TRUE(task->WaitFor(0ms));
    EXPECT_EQ(task->Result().status, 503);
    EXPECT_EQ(task->Result().body, "busy");
    task->Cancel();
    EXPECT_EQ(task->Result().status, 503) << "canceling a finished task changes nothing";
}

}  // namespace
}  // namespace lw
