/*
 * Runs the development HTTP server in process and talks to it over loopback, checking status
 * codes, JSON bodies, log lines and the files it leaves behind. A test writes a services file into
 * a temporary directory, calls the fixture's Start, and then makes requests through Send, which
 * needs a started server because it asks it for its port. The server rereads the services file
 * while it runs, so many tests switch behaviour by rewriting that file between requests. Analytics
 * posts are checked through the events file, and the console tests at the end reuse the same
 * fixture to edit settings and restart the server.
 */
#include "services/DevServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

#include "FlagsTestSupport.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "engine/core/JsonDepth.h"
#include "services/FlagsAnswer.h"

namespace lw {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Holds copies of the status and body, so it outlives the client that made the request. With
// status 0 for a failed connection or a time-out, a test's comparison with a real status fails in
// the normal way.
struct Answer {
    int status = 0;  // 0: no answer
    std::string body;
};

class DevServerTest : public ::testing::Test {
protected:
    // Done in SetUp because a fatal failure here keeps the test body from running, so no test goes
    // on to build its file paths from an empty directory.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    // Starts a server on the services file, written with `text` first unless it is null.
    void Start(const char* text, DevServer::Options options = {}) {
        // Null leaves the file on disk as it is, which lets a test start a second server on what
        // the first one left. An empty object is a valid file that configures nothing.
        if (text) test::WriteFile(servicesFile(), text);
        // The two paths are filled in just when the caller left them empty, while the log sink
        // below is replaced whatever the caller passed.
        if (options.servicesFile.empty()) options.servicesFile = servicesFile();
        if (options.eventsFile.empty()) options.eventsFile = eventsFile();
        options.log = lines.Sink();
        // A second Start in one test destroys the previous server in this assignment, before the
        // new one begins to listen.
        server = std::make_unique<DevServer>(options);
        std::string error;
        // A fatal check inside a helper returns from the helper, not from the test that called it;
        // the failure is recorded and the test's next lines still run.
        ASSERT_TRUE(server->Start(&error)) << error;
        ASSERT_GT(server->port(), 0);
    }

    // Makes a new client for each call, so no connection is shared between requests. Any method
    // other than HEAD and POST is sent as GET, and the body is used for POST alone.
    Answer Send(const std::string& method, const std::string& path, const std::string& body = {}) {
        httplib::Client client("127.0.0.1", server->port());
        client.set_connection_timeout(2, 0);
        // Five seconds is well below the 20 s answer delay and the 60 s request deadline used
        // further down, so a request stuck behind either comes back as status 0 instead of passing
        // late.
        client.set_read_timeout(5, 0);
        httplib::Result result = method == "HEAD"   ? client.Head(path.c_str())
                                 : method == "POST" ? client.Post(path.c_str(), body, "application/json")
                                                    : client.Get(path.c_str());
        // The result is empty when no response arrived, and must not be dereferenced then.
        if (!result) return {};
        return {result->status, result->body};
    }

    std::filesystem::path servicesFile() const { return dir / "services.json"; }
    std::filesystem::path eventsFile() const { return dir / "events.jsonl"; }

    // Members are destroyed in reverse order: the server goes first, while the collector its log
    // sink writes to and the directory holding its files still exist.
    test::TempDir dir;
    test::LineCollector lines;
    std::unique_ptr<DevServer> server;
};

TEST_F(DevServerTest, ServesProbeFlagsAndSettingsFromTheFile) {
    Start(R"({"flags":{"placement_type_ftue_value":2,"build_ui_type_2_enabled":true},
              "settings":{"Energy_MaxEnergy":5,"PlayerLoop_LoopMoveDelay":0.5}})");
    EXPECT_EQ(Send("HEAD", "/probe").status, 200);

    const Answer flags = Send("GET", "/flags");
    ASSERT_EQ(flags.status, 200);
    const json flagsBody = json::parse(flags.body);
    EXPECT_EQ(flagsBody["values"],
              json::parse(R"({"placement_type_ftue_value":2,"build_ui_type_2_enabled":true})"));
    // The services file gives no fetched_at, so the server supplies the time itself and just its
    // form can be checked.
    EXPECT_TRUE(IsIsoTime(flagsBody["fetched_at"].get<std::string>())) << flags.body;

    const Answer settings = Send("GET", "/settings");
    ASSERT_EQ(settings.status, 200);
    // Compares the whole body, so an extra member such as fetched_at would fail here, unlike in
    // the flags check above.
    EXPECT_EQ(json::parse(settings.body),
              json::parse(R"({"values":{"Energy_MaxEnergy":5,"PlayerLoop_LoopMoveDelay":0.5}})"));

    EXPECT_EQ(Send("GET", "/elsewhere").status, 404);
    // Counted after the 404, so an unknown path must not be logged as an error either.
    EXPECT_EQ(lines.Count(LogLevel::Error), 0);
}

TEST_F(DevServerTest, ServesEmptyValuesWithoutAFile) {
    // Built by hand because the fixture's Start would replace the empty services path with its own
    // file.
    server = std::make_unique<DevServer>(DevServer::Options{"", eventsFile(), 0, false, lines.Sink()});
    ASSERT_TRUE(server->Start());
    EXPECT_EQ(Send("HEAD", "/probe").status, 200);
    EXPECT_EQ(json::parse(Send("GET", "/flags").body)["values"], json::object());
    EXPECT_EQ(json::parse(Send("GET", "/settings").body), json::parse(R"({"values":{}})"));
}

TEST_F(DevServerTest, PicksUpEveryChangeOfTheFileWhileRunning) {
    Start(R"({"flags":{"placement_type_ftue_value":1}})");
    EXPECT_EQ(json::parse(Send("GET", "/flags").body)["values"]["placement_type_ftue_value"], 1);

    test::WriteFile(servicesFile(), R"({"flags":{"placement_type_ftue_value":2}})");
    EXPECT_EQ(json::parse(Send("GET", "/flags").body)["values"]["placement_type_ftue_value"], 2);
    // The same length and the same second as the last write: still seen.
    test::WriteFile(servicesFile(), R"({"flags":{"placement_type_ftue_value":3}})");
    EXPECT_EQ(json::parse(Send("GET", "/flags").body)["values"]["placement_type_ftue_value"], 3);
    // Asks again with the file unchanged; this request must add no reload line to the count below.
    EXPECT_EQ(json::parse(Send("GET", "/flags").body)["values"]["placement_type_ftue_value"], 3);

    // The file is written three times, but the first text is there before the server starts and is
    // no reload. That leaves the changes from 1 to 2 and from 2 to 3, so two lines for four
    // requests.
    int reloads = 0;
    for (const auto& line : lines.lines()) reloads += line.text.find("reloaded") != std::string::npos;
    EXPECT_EQ(reloads, 2) << "one line per change, none for requests that found it unchanged";
}

TEST_F(DevServerTest, SimulatesEveryFlagsAnswer) {
    struct Case {
        std::string file;
        int status;
        std::string key;       // a key the body must hold
        std::string expected;  // its value, when fixed
    };
    // An empty expected value means the server picks the text itself and the key must merely be
    // present. The first case sets no flags_status and gets 200, and the third leaves the end of
    // the throttle to the server.
    const Case cases[] = {
        {R"({"flags":{"a":1},"fetched_at":"2024-05-01T12:30:00Z"})", 200, "fetched_at",
         "2024-05-01T12:30:00Z"},
        {R"({"flags_status":429,"throttled_until":"2030-01-01T00:00:00Z"})", 429, "throttled_until",
         "2030-01-01T00:00:00Z"},
        {R"({"flags_status":429})", 429, "throttled_until", ""},
        {R"({"flags_status":400})", 400, "error", ""},
        {R"({"flags_status":503})", 503, "error", ""},
    };
    // One server runs through all the cases; each one takes effect by rewriting the file under it.
    Start("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::WriteFile(servicesFile(), c.file);
        const Answer answer = Send("GET", "/flags");
        ASSERT_EQ(answer.status, c.status);
        const json body = json::parse(answer.body);
        ASSERT_TRUE(body.contains(c.key)) << answer.body;
        if (!c.expected.empty()) {
            EXPECT_EQ(body[c.key], c.expected);
        }
        // What the game makes of it.
        const FlagsAnswer parsed =
            FlagsAnswer::Parse(answer.status, answer.body, std::chrono::system_clock::now());
        // The served body goes through the game's own parser, so a change on either side that
        // breaks the throttle format shows up here.
        if (c.status == 429) {
            EXPECT_EQ(parsed.failureReason, FetchFailureReason::Throttled);
            EXPECT_TRUE(IsIsoTime(parsed.throttledEndTime));
            if (c.expected.empty()) {
                // A plain string comparison is enough, since ISO 8601 times written in one format
                // sort in time order.
                EXPECT_GT(parsed.throttledEndTime, FormatIsoTime(std::chrono::system_clock::now()))
                    << "a default throttle lies in the future";
            }
        }
    }

    test::WriteFile(servicesFile(), R"({"probe_status":503,"settings_status":404})");
    EXPECT_EQ(Send("HEAD", "/probe").status, 503);
    EXPECT_EQ(Send("GET", "/settings").status, 404);
}

TEST_F(DevServerTest, ABadFileAnswers500WithTheReasonAndLogsOnce) {
    struct Case {
        const char* text;  // null: the file is missing
        std::string reason;
    };
    // Each case pairs a broken file with a part of the message it must produce. A misspelled key
    // such as flag_status is an error rather than being ignored, and types are strict: a flag may
    // be a number or a boolean, a setting just a number. A delay of 60001 ms is refused, while the
    // 20000 ms used by other tests is accepted.
    const Case cases[] = {
        {"{\"flags\": {", "not valid JSON"},
        {"[]", "top level must be an object"},
        {R"({"flag_status":429})", "unknown key \"flag_status\""},
        {R"({"flags":{"a":"2"}})", "flags.a must be a number or a boolean"},
        {R"({"flags":[1]})", "flags must be an object"},
        {R"({"settings":{"Energy_MaxEnergy":true}})", "settings.Energy_MaxEnergy must be a number"},
        {R"({"flags_status":99})", "flags_status must be an HTTP status"},
        {R"({"flags_status":"429"})", "flags_status must be an HTTP status"},
        {R"({"throttled_until":"tomorrow"})", "throttled_until must be an ISO 8601 time"},
        {R"({"flags_delay_ms":-1})", "flags_delay_ms must be a whole number"},
        {R"({"probe_delay_ms":60001})", "probe_delay_ms must be a whole number"},
        {nullptr, "cannot be read"},
    };
    Start("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        if (c.text)
            test::WriteFile(servicesFile(), c.text);
        else
            std::filesystem::remove(servicesFile());
        // The collector keeps the lines of earlier cases, so the check below works on the
        // difference: three failing requests may add one error between them.
        const int errorsBefore = lines.Count(LogLevel::Error);
        // The flags are asked for twice, with the settings in between, so logging once has to hold
        // across paths as well as for a repeat.
        for (const char* path : {"/flags", "/settings", "/flags"}) {
            const Answer answer = Send("GET", path);
            EXPECT_EQ(answer.status, 500) << path;
            const std::string error = json::parse(answer.body, nullptr, false).value("error", "");
            EXPECT_NE(error.find(c.reason), std::string::npos) << answer.body;
            EXPECT_NE(error.find(servicesFile().string()), std::string::npos) << "names the file";
        }
        EXPECT_EQ(Send("HEAD", "/probe").status, 200) << "the server itself is fine";
        EXPECT_EQ(lines.Count(LogLevel::Error), errorsBefore + 1);
        ASSERT_FALSE(lines.lines().empty());
        // The reason must be in the newest line, so the requests after the first failure may not
        // have logged anything behind it.
        EXPECT_NE(lines.lines().back().text.find(c.reason), std::string::npos) << lines.lines().back().text;

        // Besides showing the recovery, this puts a working file back, so the next case's broken
        // text is a fresh change with an error line of its own.
        test::WriteFile(servicesFile(), R"({"flags":{"a":1}})");
        EXPECT_EQ(Send("GET", "/flags").status, 200) << "fixed files are served again";
    }
}

TEST_F(DevServerTest, AppendsEachAcceptedBatchWithoutItsKey) {
    Start("{}");
    const std::string batch = R"({"api_key":"secret-key-123","events":[
        {"event_type":"level_start","event_properties":{"level":1},"device_id":"d1","session_id":17,"time":1000},
        {"event_type":"level_end","device_id":"d1","session_id":17,"time":2000}]})";
    const Answer first = Send("POST", "/events", batch);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(json::parse(first.body)["accepted"], 2);
    // An empty event list is accepted too, and it gets its own line in the file.
    ASSERT_EQ(Send("POST", "/events", R"({"api_key":"k","events":[]})").status, 200);

    const std::vector<std::string> written = test::ReadLines(eventsFile());
    // One line per batch, not per event: the first holds both level events, the second comes from
    // the empty list.
    ASSERT_EQ(written.size(), 2u);
    const json line = json::parse(written[0]);
    EXPECT_EQ(line["events"], json::parse(batch)["events"]);
    EXPECT_TRUE(IsIsoTime(line["received_at"].get<std::string>()));
    // Searches the raw text, so the key would be found under any member name or inside any value;
    // the check below covers the member itself.
    EXPECT_EQ(written[0].find("secret-key-123"), std::string::npos);
    EXPECT_FALSE(line.contains("api_key"));
}

TEST_F(DevServerTest, RefusesMalformedBatchesAndKeepsNothingOfThem) {
    // The members of a valid event without the surrounding braces, so that a case can append
    // further members or close the object right away.
    const std::string event = R"("event_type":"e","device_id":"d","session_id":1,"time":5)";
    // In order: bodies that are not a JSON object, a missing or non-string api_key, a missing or
    // wrongly typed event list, and events with a missing, empty or wrongly typed member. The last
    // case puts a valid event before a broken one, which shows that one bad event refuses the
    // batch as a whole.
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        R"({"events":[{)" + event + "}]}",
        R"({"api_key":3,"events":[{)" + event + "}]}",
        R"({"api_key":"k"})",
        R"({"api_key":"k","events":{}})",
        R"({"api_key":"k","events":[1]})",
        R"({"api_key":"k","events":[{"device_id":"d","session_id":1,"time":5}]})",
        R"({"api_key":"k","events":[{"event_type":"","device_id":"d","session_id":1,"time":5}]})",
        R"({"api_key":"k","events":[{)" + event + R"(,"event_properties":[]}]})",
        R"({"api_key":"k","events":[{"event_type":"e","session_id":1,"time":5}]})",
        R"({"api_key":"k","events":[{"event_type":"e","device_id":"d","session_id":"1","time":5}]})",
        R"({"api_key":"k","events":[{"event_type":"e","device_id":"d","session_id":1,"time":5.5}]})",
        R"({"api_key":"k","events":[{)" + event + R"(},{"event_type":"e"}]})",
    };
    Start("{}");
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        const Answer answer = Send("POST", "/events", body);
        EXPECT_EQ(answer.status, 400);
        EXPECT_TRUE(json::parse(answer.body, nullptr, false).contains("error")) << answer.body;
    }
    // The file must not exist at all, so neither starting the server nor a refused batch may
    // create it.
    EXPECT_FALSE(std::filesystem::exists(eventsFile()));

    // This time the batch itself is valid and the simulated outage refuses it, so nothing may be
    // stored even though the content would pass.
    test::WriteFile(servicesFile(), R"({"events_status":503})");
    EXPECT_EQ(Send("POST", "/events", R"({"api_key":"k","events":[{)" + event + "}]}").status, 503);
    EXPECT_FALSE(std::filesystem::exists(eventsFile())) << "a refused batch stays with the game";
}

// An analytics post nested past the cap is refused whole, before anything is written; the server goes on.
TEST_F(DevServerTest, RefusesDeeplyNestedPostsAndGoesOn) {
    // Wraps the number 1 in the given number of levels: two levels give [[1]] for arrays and
    // {"p":{"p":1}} for objects. An object level costs six characters, which makes 80,000 of them
    // 480 KB.
    auto post = [](int levels, char open, char close) {
        std::string deep;
        for (int i = 0; i < levels; ++i) deep += open == '{' ? std::string("{\"p\":") : std::string(1, open);
        deep += "1" + std::string(static_cast<size_t>(levels), close);
        return R"({"api_key":"k","events":[{"event_type":"e","device_id":"d","session_id":1,"time":5,)"
               R"("event_properties":{"deep":)" +
               deep + "}}]}";
    };
    // The four outer levels are the batch object, the event list, the event and its
    // event_properties. With kMaxJsonDepth - 4 inner levels the text is therefore exactly
    // kMaxJsonDepth deep and accepted; one more level is refused.
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // The batch itself takes four levels around the deep value.
    const Case cases[] = {
        {"80,000 objects (480 KB)", post(80000, '{', '}'), 400},
        {"80,000 arrays", post(80000, '[', ']'), 400},
        {"one past the cap", post(kMaxJsonDepth - 3, '[', ']'), 400},
        {"at the cap", post(kMaxJsonDepth - 4, '[', ']'), 200},
    };
    Start("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = Send("POST", "/events", c.body);
        // Cuts the failure output to 200 characters, as a body could be very long.
        EXPECT_EQ(answer.status, c.status) << answer.body.substr(0, 200);
        if (c.status == 400) {
            EXPECT_NE(answer.body.find("nested too deeply"), std::string::npos) << answer.body;
        }
    }
    EXPECT_EQ(test::ReadLines(eventsFile()).size(), 1u) << "only the batch at the cap is kept";
    EXPECT_EQ(Send("HEAD", "/probe").status, 200);
}

// Clients that trickle their requests a byte at a time neither hold up a normal request nor stay
// connected past the whole-request deadline. Nothing here depends on how fast the machine is: while the
// deadline is far off, a normal request is answered within the client's own time-out (a server that
// served the tricklers first would keep it waiting the whole deadline) and no trickler has heard
// anything yet; with a short deadline, every trickler hears 408, and not before the deadline.
TEST_F(DevServerTest, TricklingClientsHoldUpNoOne) {
    // The failure text further down spells this number out, so change both together.
    constexpr int kTricklers = 40;
    // The first round tests that others are served in the meantime, the second that the deadline
    // is enforced. The comparisons with 10s below tell the rounds apart.
    for (const auto deadline : {std::chrono::milliseconds(60s), std::chrono::milliseconds(800ms)}) {
        SCOPED_TRACE(deadline.count());
        DevServer::Options options;
        options.requestDeadline = deadline;
        Start("{}", options);
        std::vector<int> sockets;
        for (int i = 0; i < kTricklers; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            // The socket address takes both the address and the port in network byte order.
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(server->port()));
            ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            sockets.push_back(fd);
        }
        std::atomic<bool> done{false};
        // From here to the join the checks are non-fatal. A fatal one would return from the test
        // with the thread still joinable, and destroying a joinable std::thread terminates the
        // program.
        std::thread trickle([&] {
            // The headers never end, because no blank line is sent. The text is 38 bytes long, so
            // after byte 38 it starts over inside the X-Slow value, and 60 bytes still do not
            // complete a request. Sending them takes about 3 s, well past the 800 ms deadline.
            const std::string request = "GET /flags HTTP/1.1\r\nHost: x\r\nX-Slow: ";
            for (size_t i = 0; !done && i < 60; ++i) {  // at most 60 bytes, one every 50 ms
                // The server may already have closed a connection that ran out of time; without
                // MSG_NOSIGNAL, writing to it would raise SIGPIPE and end the test program.
                for (int fd : sockets) send(fd, &request[i % request.size()], 1, MSG_NOSIGNAL);
                std::this_thread::sleep_for(50ms);
            }
        });
        // Taken after the connections are made, when the server may already be timing them. The
        // check below therefore asks for 700 ms rather than the full 800.
        const auto started = std::chrono::steady_clock::now();
        int timedOut = 0, answeredEarly = 0;
        if (deadline > 10s) {
            const Answer answer = Send("GET", "/flags");
            EXPECT_EQ(answer.status, 200) << "answered while forty tricklers are connected";
            char byte;
            // With MSG_DONTWAIT, recv returns -1 while nothing has arrived. Zero means the server
            // closed the connection and a positive count means it replied; both are too early
            // here.
            for (int fd : sockets)
                if (recv(fd, &byte, 1, MSG_DONTWAIT) >= 0) ++answeredEarly;
        } else {
            for (int fd : sockets) {
                // The receive time-out turns a server that stays silent into a missing 408 in the
                // count, where a plain recv would block for good. The deadlines of all clients run
                // side by side, so reading the sockets in turn does not add them up.
                timeval wait{20, 0};
                setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                char buffer[512];
                const ssize_t got = recv(fd, buffer, sizeof buffer - 1, 0);
                // Calling rfind with position 0 tests whether the reply starts with this text,
                // without searching the rest.
                if (got > 0 && std::string(buffer, static_cast<size_t>(got)).rfind("HTTP/1.1 408", 0) == 0)
                    ++timedOut;
            }
            EXPECT_GE(std::chrono::steady_clock::now() - started, 700ms) << "not before the deadline";
        }
        for (int fd : sockets) close(fd);
        done = true;
        trickle.join();
        EXPECT_EQ(answeredEarly, 0) << "no trickler is answered before its deadline";
        EXPECT_EQ(timedOut, deadline > 10s ? 0 : kTricklers);
    }
}

TEST_F(DevServerTest, StopAnswersDelayedRequestsAtOnce) {
    Start(R"({"flags_delay_ms":20000})");
    // Atomic because the main thread reads it while the request is still running. The answer
    // itself needs no lock, as it is read after the join.
    std::atomic<bool> answered{false};
    Answer answer;
    std::thread request([&] {
        answer = Send("GET", "/flags");
        answered = true;
    });
    // Stop should meet a request that the server is already holding; called earlier, it could win
    // the race against the connection and test nothing.
    ASSERT_TRUE(test::WaitFor([&] { return server->heldRequestCount() == 1; }));
    EXPECT_FALSE(answered);
    const auto started = std::chrono::steady_clock::now();
    server->Stop();
    // Ten seconds lies clearly between an immediate release and the configured 20 s delay, so a
    // slow machine does not blur the result.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "not the 20 s delay";
    request.join();
    EXPECT_EQ(answer.status, 200) << "answered when the server stopped";
    EXPECT_EQ(server->heldRequestCount(), 0);
    EXPECT_FALSE(server->running());
    EXPECT_EQ(server->port(), 0);
    server->Stop();  // twice is fine
}

TEST_F(DevServerTest, ListensOnTheGivenPortOfLoopbackOnly) {
    const int port = test::ClosedLoopbackPort();
    // The empty paths and log are filled in by the fixture; the port is the one value this test
    // cares about.
    Start("{}", DevServer::Options{{}, {}, port, false, {}});
    EXPECT_EQ(server->port(), port);
    EXPECT_EQ(server->url(), "http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(Send("HEAD", "/probe").status, 200);

    // Built directly, since the fixture's Start asserts success and would also replace the running
    // server, whose hold on the port is what must make this one fail.
    DevServer second(DevServer::Options{servicesFile(), {}, port, false, lines.Sink()});
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find(std::to_string(port)), std::string::npos) << error;

    // Reaching it through any other address of this machine must fail.
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    std::string other;
    for (ifaddrs* i = interfaces; i && other.empty(); i = i->ifa_next) {
        // An interface may come without an address, so the pointer is checked before its family is
        // read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if ((ntohl(address->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN];
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) other = text;
    }
    // The address was copied out as text, so the list can be freed here, ahead of the skip that
    // may leave the test.
    freeifaddrs(interfaces);
    if (other.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
    httplib::Client outside(other, port);
    outside.set_connection_timeout(1, 0);
    // The same port answered a probe on loopback above, so a refusal here comes down to the
    // address.
    EXPECT_FALSE(outside.Head("/probe")) << "answered on " << other;
}

TEST_F(DevServerTest, StartsOnlyOnce) {
    Start("{}");
    std::string error;
    // The refused second call must report an error and leave the first run going.
    EXPECT_FALSE(server->Start(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(server->running());
}

TEST(DevServerUsage, NamesEveryOptionAndSimulation) {
    const std::string usage = DevServer::Usage();
    for (const char* word :
         {"loopwarden services", "--file", "--events", "--port", "--quiet", "--services", "127.0.0.1",
          "\"flags\"", "\"settings\"", "flags_status", "throttled_until", "fetched_at", "probe_status",
          "settings_status", "events_status", "flags_delay_ms", "probe_delay_ms"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

// Adds nothing to the fixture; it gives the console tests a suite name of their own.
class DevConsoleTest : public DevServerTest {};

TEST_F(DevConsoleTest, AnEventSentAgainIsKeptOnceEvenAfterARestart) {
    Start("{}");
    const std::string batch = R"({"api_key":"k","events":[
        {"event_type":"a","device_id":"d","session_id":1,"time":1,"insert_id":"d-1"},
        {"event_type":"b","device_id":"d","session_id":1,"time":2,"insert_id":"d-2"}]})";
    ASSERT_EQ(Send("POST", "/events", batch).status, 200);
    // The next Start builds a new server object on the same directory, so what it knows of the
    // first batch can come only from the events file.
    server->Stop();
    Start(nullptr);  // the server's own restart: it remembers what the events file holds
    const Answer again = Send("POST", "/events", batch);
    ASSERT_EQ(again.status, 200) << "the game hears it was accepted, and stops sending it";
    EXPECT_EQ(json::parse(again.body)["duplicates"], 2);
    int kept = 0;
    // Counts events rather than lines, so a line with an empty event list would not disturb the
    // result.
    for (const std::string& line : test::ReadLines(eventsFile())) kept += json::parse(line)["events"].size();
    EXPECT_EQ(kept, 2);
    const json live = json::parse(Send("GET", "/console/events?after=0").body);
    EXPECT_EQ(live["events"].size(), 0u) << "this run of the server received nothing new";
}

struct EditCase {
    const char* body;
    int status;
    const char* error;  // a part of the refusal, or null for an accepted edit
};

TEST_F(DevConsoleTest, EditsAreCheckedAgainstWhatTheGameReadsAndWrittenWhole) {
    Start(R"({"settings":{"Energy_MaxEnergy":150},"probe_status":200})");
    // The cases run in order on one file and the accepted edits add up. Energy_MaxEnergy goes from
    // 150 to 40 in the first case, and the refused edits that follow must leave it at 40.
    const EditCase cases[] = {
        {R"({"section":"settings","name":"Energy_MaxEnergy","value":40})", 200, nullptr},
        {R"({"section":"settings","name":"PlayerLoop_LoopMoveDelay","value":0.75})", 200, nullptr},
        {R"({"section":"flags","name":"tutorial_type_2_ftue_enabled","value":true})", 200, nullptr},
        {R"({"section":"flags","name":"placement_type_ftue_value","value":2})", 200, nullptr},
        {R"({"section":"settings","name":"Energy_MaxEnergy","value":0})", 400, "at least 1"},
        {R"({"section":"settings","name":"Energy_MaxEnergy","value":4.5})", 400, "whole number"},
        {R"({"section":"settings","name":"Energy_MaxEnergy","value":"40"})", 400, "must be a number"},
        {R"({"section":"settings","name":"Energy_MaxEnergyy","value":4})", 400,
         "not a setting the game reads"},
        {R"({"section":"flags","name":"tutorial_type_2_ftue_enabled","value":1})", 400, "true or false"},
        {R"({"section":"flags","name":"placement_type_ftue_value","value":5})", 400, "0, 1 or 2"},
        {R"({"section":"probe_status","name":"x","value":500})", 400, "the section is"},
        {R"([1,2])", 400, "not a JSON object"},
    };
    for (const EditCase& c : cases) {
        const Answer a = Send("POST", "/console/edit", c.body);
        EXPECT_EQ(a.status, c.status) << c.body << " -> " << a.body;
        if (c.error) {
            EXPECT_NE(a.body.find(c.error), std::string::npos) << a.body;
        }
    }
    // The lines are joined again before parsing, as the server may spread the JSON over several; a
    // line break between JSON tokens carries no meaning.
    std::string text;
    for (const std::string& line : test::ReadLines(servicesFile())) text += line;
    const json file = json::parse(text);
    EXPECT_EQ(file["settings"], json::parse(R"({"Energy_MaxEnergy":40,"PlayerLoop_LoopMoveDelay":0.75})"));
    // The file started without a flags section, so the first accepted flag edit has to create it.
    EXPECT_EQ(file["flags"],
              json::parse(R"({"tutorial_type_2_ftue_enabled":true,"placement_type_ftue_value":2})"));
    EXPECT_EQ(file["probe_status"], 200) << "the rest of the file stays as it was";
    EXPECT_EQ(json::parse(Send("GET", "/settings").body)["values"]["Energy_MaxEnergy"], 40);

    ASSERT_EQ(
        Send("POST", "/console/edit", R"({"section":"settings","name":"Energy_MaxEnergy","remove":true})")
            .status,
        200);
    // Removing takes the name out of the served values altogether instead of leaving a null
    // behind.
    EXPECT_FALSE(json::parse(Send("GET", "/settings").body)["values"].contains("Energy_MaxEnergy"));
    const json state = json::parse(Send("GET", "/console/state").body);
    EXPECT_EQ(state["settings"]["PlayerLoop_LoopMoveDelay"], 0.75);
    // A lower bound, so that the game can gain settings without breaking this test.
    EXPECT_GE(state["known"]["settings"].size(), 45u);
}

TEST_F(DevConsoleTest, ABrokenFileIsNeverOverwrittenAndThePageIsServed) {
    // The text breaks off in the middle of an object. The server starts all the same, and problems
    // with the file show up per request.
    Start(R"({"settings": {"Energy_MaxEnergy": 150,)");
    const Answer a =
        Send("POST", "/console/edit", R"({"section":"settings","name":"Energy_MaxEnergy","value":9})");
    // The edit itself is valid, as the accepted ones above show; it is the state of the file that
    // conflicts with it, hence 409 and not 400.
    EXPECT_EQ(a.status, 409);
    EXPECT_NE(a.body.find("fix it by hand"), std::string::npos) << a.body;
    EXPECT_EQ(test::ReadLines(servicesFile())[0], R"({"settings": {"Energy_MaxEnergy": 150,)");
    const Answer page = Send("GET", "/console");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Loopwarden live tuning"), std::string::npos);
}

}  // namespace
}  // namespace lw
