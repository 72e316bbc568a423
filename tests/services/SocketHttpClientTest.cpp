/*
 * Exercises the HTTP client against servers on the loopback address, both through blocking calls
 * and through tasks that run while the caller goes on. Two outcomes are told apart throughout: an
 * answer has its real status and an empty error, while an exchange that failed has status 0, an
 * empty body and a reason in the error. The fixture's tests talk to a well-behaved LoopbackServer;
 * the cap tests build a RawReplyServer per case, whose script writes raw bytes. Time checks use
 * the steady clock with wide margins, so they separate a prompt end from a time-out without
 * depending on machine speed.
 */
#include "services/SocketHttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "RawReplyServer.h"
#include "services/HttpRequestTask.h"

namespace lw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// GoogleTest builds a new fixture for each test, so the server's list of seen requests starts
// empty and no state leaks from one test to the next.
class SocketHttpClientTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so a server that did not start shows up here
    // and not as a string of confusing request errors.
    void SetUp() override { ASSERT_TRUE(server_.running()); }

    // Members are destroyed in reverse order, so the client goes first while its server still
    // exists.
    test::LoopbackServer server_;
    SocketHttpClient client_;
};

// Error statuses such as 404, 429 and 500 are still answers: they come back with their status and
// body, and the error stays empty. One client serves the whole loop, so a request must not leave
// anything behind that disturbs the next.
TEST_F(SocketHttpClientTest, AnswersCarryStatusAndBody) {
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

TEST_F(SocketHttpClientTest, PostSendsBodyAndHeaders) {
    const std::string body = R"({"api_key":"k","events":[]})";
    const HttpResponse response = client_.Request("POST", server_.Url("/echo"), body,
                                                  {{"Content-Type", "application/json"}, {"X-Test", "42"}});
    EXPECT_EQ(response.status, 200);
    // The echo reply is the posted body, a bar and the X-Test value, here ending in "[]}|42", so
    // one comparison proves that both the body and the custom header arrived.
    EXPECT_EQ(response.body, body + "|42");
}

// The time-out bounds the whole exchange: a server that never answers and one that keeps the answer
// trickling in (each read well inside the time-out) are both cut off in time.
TEST_F(SocketHttpClientTest, TimeOutBoundsTheWholeExchange) {
    for (const char* path : {"/slow", "/trickle"}) {
        SCOPED_TRACE(path);
        const auto started = Clock::now();
        const HttpResponse response = client_.Request("GET", server_.Url(path), {}, {}, 300ms);
        const auto took = Clock::now() - started;
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.body, "");
        EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
        // The lower bound shows that the client really waited and did not fail early for another
        // reason; it sits 50 ms under the 300 ms time-out to allow for timer slack.
        EXPECT_GE(took, 250ms);
        // Well short of the 4 s the trickle lasts and the 5 s the slow answer waits, with room for a busy
        // machine.
        EXPECT_LT(took, 3s);
    }
}

// Nothing listens on the port, so the connection is refused at once. The 60 s time-out is far
// above the 30 s limit checked below, which keeps a quick refusal distinct from a wait that ran
// out.
TEST_F(SocketHttpClientTest, RefusedConnectionIsNoAnswer) {
    const std::string url = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/probe";
    const auto started = Clock::now();
    const HttpResponse response = client_.Request("GET", url, {}, {}, 60s);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(response.error.find("timed out"), std::string::npos)
        << "refused is not slow: " << response.error;
    EXPECT_LT(Clock::now() - started, 30s) << "nowhere near the time-out";
}

// The server speaks plain HTTP, so the TLS handshake cannot succeed. That must end as an ordinary
// error without an answer, and not leave the client waiting for handshake bytes until the
// time-out.
TEST_F(SocketHttpClientTest, SecureRequestToAPlainServerFailsCleanly) {
    const std::string url = "https://127.0.0.1:" + std::to_string(server_.port()) + "/ok";
    const auto started = Clock::now();
    const HttpResponse response = client_.Request("GET", url, {}, {}, 60s);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_EQ(response.error.find("timed out"), std::string::npos) << response.error;
    EXPECT_LT(Clock::now() - started, 30s) << "nowhere near the time-out";
}

// Requests that cannot be sent as asked are refused before anything reaches the network.
TEST_F(SocketHttpClientTest, UnsendableRequestsAreRefusedWithAReason) {
    struct Case {
        HttpRequest request;
        const char* error;
    };
    const std::string ok = server_.Url("/ok");
    // Each row breaks one thing: 99999 is above the highest port, 65535; a space in the URL or
    // method would split the request line; a line break in a header value would start a second
    // header; and a time-out of 0 ms has run out before the start. The text is only a fragment to
    // be found in the error.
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
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
    }
    // Checked once after the loop: a single request from any row reaching the server would make
    // this list non-empty.
    EXPECT_TRUE(server_.seen().empty());
}

TEST_F(SocketHttpClientTest, TaskHandsTheAnswerToALaterPoll) {
    // The request's own 2 s time-out is shorter than the 3 s polling limit below, so even an
    // unanswered task should be done before the loop gives up.
    std::unique_ptr<HttpRequestTask> task = client_.Start({"GET", server_.Url("/ok"), {}, {}, 2000ms});
    ASSERT_TRUE(task);
    // The main thread's view: look once per frame, never block.
    const auto started = Clock::now();
    while (!task->IsDone() && Clock::now() - started < 3s) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(task->IsDone());
    EXPECT_EQ(task->Result().status, 200);
    EXPECT_EQ(task->Result().body, "hello");
}

TEST_F(SocketHttpClientTest, TaskIsPendingUntilAnsweredAndCanBeCanceled) {
    std::unique_ptr<HttpRequestTask> task = client_.Start({"GET", server_.Url("/slow"), {}, {}, 10s});
    EXPECT_FALSE(task->IsDone());
    // Reading the result early is allowed and does not block; it gives status 0 with "pending" as
    // the error until the exchange ends.
    EXPECT_EQ(task->Result().status, 0);
    EXPECT_EQ(task->Result().error, "pending");
    EXPECT_FALSE(task->WaitFor(50ms));

    const auto started = Clock::now();
    task->Cancel();
    // Cancel only asks for the end, so the test waits for the task to be done before it reads the
    // final result. The 10 s here is just a ceiling; the tighter limit follows.
    ASSERT_TRUE(task->WaitFor(10s));
    EXPECT_LT(Clock::now() - started, 3s) << "before the slow answer's 5 s";
    EXPECT_EQ(task->Result().status, 0);
    EXPECT_EQ(task->Result().error, "canceled");
}

// Quitting the game while a request is in flight must neither wait out the time-out nor leave a thread
// behind.
TEST_F(SocketHttpClientTest, DestroyingARunningTaskEndsItPromptly) {
    for (const char* path : {"/slow", "/trickle"}) {
        SCOPED_TRACE(path);
        auto task = client_.Start({"GET", server_.Url(path), {}, {}, 10s});
        std::this_thread::sleep_for(100ms);  // let the exchange get under way
        const auto started = Clock::now();
        // Destroying the task is the only thing timed. It has to interrupt both a wait for a first
        // byte and a read that keeps getting data.
        task.reset();
        EXPECT_LT(Clock::now() - started, 3s) << "before the slow answer's 5 s and the trickle's 4 s";
    }
}

TEST_F(SocketHttpClientTest, ConcurrentTasksEachGetTheirOwnAnswer) {
    std::vector<std::unique_ptr<HttpRequestTask>> tasks;
    const char* paths[] = {"/ok", "/missing", "/throttled", "/status/201", "/ok", "/missing"};
    for (const char* path : paths) tasks.push_back(client_.Start({"GET", server_.Url(path), {}, {}, 3s}));
    // Matches the paths by index. Repeated paths and differing statuses would expose answers that
    // were swapped between tasks, whatever order they finish in.
    const int expected[] = {200, 404, 429, 201, 200, 404};
    for (size_t i = 0; i < tasks.size(); ++i) {
        ASSERT_TRUE(tasks[i]->WaitFor(5s)) << paths[i];
        EXPECT_EQ(tasks[i]->Result().status, expected[i]) << paths[i];
    }
}

// Sends `head`, then `piece` again and again until 64 MiB have gone or the client stops taking them.
test::RawReplyServer::Script Endless(std::string head, std::string piece) {
    // Captured by copy, because the script runs on the server's thread long after this function's
    // parameters are gone.
    return [head, piece](const test::RawReplyServer::Send& send) {
        if (!send(head)) return;
        // The limit is 64 * 1048576 = 67108864 bytes, with the head counted in. It keeps a client
        // without caps from hanging the test for good.
        for (size_t sent = head.size(); sent < 64u << 20; sent += piece.size())
            if (!send(piece)) return;
    };
}

// A hostile server that sends without end must cost the client no more than its caps: the exchange ends
// as soon as a cap is passed, long before the time-out, and the server cannot push more than what the
// sockets' own buffers hold on top of the cap.
TEST(SocketHttpClientHostile, AnswersPastTheCapsEndTheExchangeEarly) {
    struct Case {
        const char* name;
        std::string head;
        std::string piece;
        const char* error;
    };
    const std::string status = "HTTP/1.1 200 OK\r\n";
    // "larger than" marks the body cap and "longer than" the limits on the head and on lines. The
    // announced 200000000 bytes exceed what the script ever sends, so that body can never
    // complete. A chunk is 0x4000 = 16384 bytes, matching its hex size line. The endless zeros
    // keep the chunk size at 0, so only the length of the line can give it away.
    const Case cases[] = {
        {"body with a huge length", status + "Content-Length: 200000000\r\n\r\n", std::string(65536, 'x'),
         "larger than"},
        {"body without a length", status + "\r\n", std::string(65536, 'x'), "larger than"},
        {"endless chunks", status + "Transfer-Encoding: chunked\r\n\r\n",
         "4000\r\n" + std::string(0x4000, 'x') + "\r\n", "larger than"},
        {"one header without end", status + "X-Big: ", std::string(65536, 'a'), "longer than"},
        {"headers without end", status, "X-Small: 1\r\n", "longer than"},
        {"status line without end", "HTTP/1.1 200 ", std::string(65536, 'O'), "longer than"},
        {"chunk size without end", status + "Transfer-Encoding: chunked\r\n\r\n", std::string(65536, '0'),
         "longer than"},
        {"trailers without end", status + "Transfer-Encoding: chunked\r\n\r\n0\r\n", "X-Trailer: 1\r\n",
         "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RawReplyServer server(Endless(c.head, c.piece));
        SocketHttpClient client;
        const auto started = Clock::now();
        const HttpResponse response = client.Request("GET", server.Url("/flags"), {}, {}, 60s);
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.body, "");
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
        EXPECT_LT(Clock::now() - started, 30s) << "ended by the cap, long before the time-out";
        // 16 MiB is a quarter of what the script would send. The count includes bytes the kernel
        // accepted but the client never read, hence a bound well above the cap itself.
        EXPECT_LT(server.bytesSent(), size_t{16} << 20);
    }
}

TEST(SocketHttpClientHostile, BodyCapIsExactAndSetPerRequest) {
    struct Case {
        size_t bodySize;
        size_t cap;
        bool chunked;
        int status;
    };
    // The pairs sit on both sides of the limit: 1000 bytes under a cap of 1000 pass and 1001 fail,
    // with a declared length and with chunks alike. An empty body fits a cap of 0, and 307200
    // bytes do not fit 262144.
    const Case cases[] = {
        {1000, 1000, false, 200}, {1001, 1000, false, 0}, {1000, 1000, true, 200},
        {1001, 1000, true, 0},    {0, 0, false, 200},     {300 * 1024, 256 * 1024, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bodySize) + (c.chunked ? " chunked" : "") + " under cap " +
                     std::to_string(c.cap));
        const std::string body(c.bodySize, 'b');
        // The script borrows the body and the case by reference. Both are declared before the
        // server, whose destructor joins the thread, so they outlive each use.
        test::RawReplyServer server([&](const test::RawReplyServer::Send& send) {
            if (c.chunked) {
                char size[32];
                // Chunk sizes are written in hex: 1000 becomes "3e8" and 1001 becomes "3e9".
                snprintf(size, sizeof size, "%zx\r\n", body.size());
                send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(size) + body +
                     "\r\n0\r\n\r\n");
            } else {
                send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
            }
        });
        SocketHttpClient client;
        HttpRequest request{"GET", server.Url("/settings"), {}, {}, 3000ms};
        // The cap travels with the request, so it has to be set before Send.
        request.maxResponseBodyBytes = c.cap;
        const HttpResponse response = client.Send(request, {});
        EXPECT_EQ(response.status, c.status) << response.error;
        // A body over the cap is dropped whole; the caller never gets a truncated one.
        EXPECT_EQ(response.body.size(), c.status == 200 ? c.bodySize : 0);
    }
}

// A task can be made from a ready response with no exchange behind it, so even a wait of 0 ms
// reports it done.
TEST(HttpRequestTask, FinishedTaskIsDoneAtOnce) {
    auto task = HttpRequestTask::Finished({503, "busy", ""});
    EXPECT_TRUE(task->IsDone());
    EXPECT_TRUE(task->WaitFor(0ms));
    EXPECT_EQ(task->Result().status, 503);
    EXPECT_EQ(task->Result().body, "busy");
    task->Cancel();
    EXPECT_EQ(task->Result().status, 503) << "canceling a finished task changes nothing";
}

}  // namespace
}  // namespace lw
