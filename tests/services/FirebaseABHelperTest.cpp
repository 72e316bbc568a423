/*
 * Drives FirebaseABHelper through its start sequence and checks when listeners are raised, what
 * the flags hold at that moment and what is logged. A test configures the helper, calls
 * SetupFirebase and then runs engine frames, during which the probe and the flags fetch report
 * their outcomes. The answers come from a real DevServer on loopback, from a closed port or from a
 * client that holds them back. The helper's state is static, so Reset has to separate tests, and
 * after it the listeners must be added again.
 */
#include "services/FirebaseABHelper.h"

#include <gtest/gtest.h>

#include "FlagsTestSupport.h"
#include "LoopbackServer.h"
#include "TempDir.h"
#include "engine/core/GameObject.h"
#include "services/DevServer.h"
#include "services/MemoryKeyValueStore.h"
#include "services/RemoteConfigClient.h"

namespace lw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An empty component, just enough to be passed to SetupFirebase as its host.
struct Host : Component {};

// What the flags were when a listener ran.
struct Seen {
    int autoPlacementFTUE;
    bool tutorialType2FTUE, hideElementsFTUE, buildUIType2, randomMap, showAdventage;
    std::thread::id thread;

    // Copies the static flags and the calling thread's id, so later writes to the flags leave an
    // earlier snapshot untouched.
    static Seen Now() {
        return {FirebaseABHelper::autoPlacementFTUE, FirebaseABHelper::tutorialType2FTUE,
                FirebaseABHelper::hideElementsFTUE,  FirebaseABHelper::buildUIType2,
                FirebaseABHelper::randomMap,         FirebaseABHelper::showAdventage,
                std::this_thread::get_id()};
    }
    // Note that showAdventage is the one flag whose default is true.
    bool IsDefault() const {
        return autoPlacementFTUE == 0 && !tutorialType2FTUE && !hideElementsFTUE && !buildUIType2 &&
               !randomMap && showAdventage;
    }
};

// The log lines that open the sequence once a fetch is started; the games without a usable flags
// address do not log them.
const std::vector<std::string> kUpToTheFetch = {"RemoteConfig configured and ready!", "Fetching data..."};

// Takes the first list by value, so appending to it leaves the shared constant unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FirebaseABHelperTest : public ::testing::Test {
protected:
    FirebaseABHelperTest() {
        // Clears what an earlier test in this process left in the static fields and listeners,
        // before this test adds its own.
        FirebaseABHelper::Reset();
        host = GameObject::Create("GameC")->AddComponent<Host>();
        Listen();
    }
    ~FirebaseABHelperTest() override {
        if (server) server->Stop();  // answers whatever it still holds, so nothing waits on it
        // The listeners capture this fixture and the configuration points at its store, so the
        // static helper has to let go of both before the members are destroyed.
        FirebaseABHelper::Reset();
    }

    // Counts every raise and, like the game controller, acts once on the first.
    void Listen() {
        // Both records start over, so a test that loops over cases can call this after each Reset.
        raises = 0;
        firstRaise.reset();
        FirebaseABHelper::OnABValueReady.Add([this] { ++raises; });
        FirebaseABHelper::OnABValueReady.AddOnce([this] { firstRaise = Seen::Now(); });
    }

    void Serve(const std::string& servicesFile, bool logRequests = false) {
        test::WriteFile(dir / "services.json", servicesFile);
        // The services file is written before the server is built, and port 0 leaves the choice of
        // port to the system; tests reach it through url().
        server = std::make_unique<DevServer>(DevServer::Options{dir / "services.json", dir / "events.jsonl",
                                                                0, logRequests, serverLines.Sink()});
        ASSERT_TRUE(server->Start());
    }
    FirebaseABHelper::Config Config(std::string flagsUrl, std::string probeUrl) {
        FirebaseABHelper::Config config;
        config.flagsUrl = std::move(flagsUrl);
        config.probeUrl = std::move(probeUrl);
        // A plain pointer into the fixture: the store outlives a Reset, which is how a second run
        // finds the data of the first.
        config.store = &store;
        return config;
    }
    // The game pointed at the development server, as `--services <url>` does.
    void ConfigureForServer(std::chrono::milliseconds probeTimeout = 5000ms,
                            std::chrono::milliseconds fetchTimeout = 5000ms) {
        FirebaseABHelper::Config config = Config(server->url() + "/flags", server->url() + "/probe");
        config.probeTimeout = probeTimeout;
        config.fetchTimeout = fetchTimeout;
        FirebaseABHelper::Configure(config);
    }

    // Until the sequence is over: the first raise happened and the probe has given its answer.
    bool RunUntilSettled() {
        return test::RunFramesUntil(engine,
                                    [&] { return raises > 0 && engine.routines().runningCount() == 0; });
    }

    // Keeps the texts in order and drops the levels, so tests can compare the complete log with a
    // list.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> texts;
        for (const auto& line : log.lines()) texts.push_back(line.text);
        return texts;
    }

    // Declared first and so destroyed last: the capture is still in place while the server and the
    // engine shut down.
    LogCapture log;
    Engine engine;
    test::TempDir dir;
    MemoryKeyValueStore store;
    test::LineCollector serverLines;
    std::unique_ptr<DevServer> server;
    Host* host = nullptr;
    int raises = 0;
    std::optional<Seen> firstRaise;
};

TEST_F(FirebaseABHelperTest, OfflineSettlesOnTheFirstFrameWithTheDefaults) {
    struct Case {
        std::string flagsUrl;
        std::string status;
        LogLevel level;  // no address at all is the ordinary offline game: not an error
    };
    const Case cases[] = {
        {"", "UnavailableNotConfigured", LogLevel::Info},
        {"ftp://127.0.0.1/flags", "UnavailableInvalidAddress", LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flagsUrl);
        // Needed for each case, since the previous one has already settled the static state and
        // used up the one-shot listener.
        FirebaseABHelper::Reset();
        Listen();
        log.Clear();
        FirebaseABHelper::Configure(Config(c.flagsUrl, ""));
        FirebaseABHelper::SetupFirebase(host);
        EXPECT_EQ(raises, 0) << "listeners run at the start of a frame, not inside the call";
        engine.RunFrames(1);
        EXPECT_EQ(raises, 1);
        ASSERT_TRUE(firstRaise);
        EXPECT_TRUE(firstRaise->IsDefault());
        // A long stretch of frames, so that a raise arriving late would be counted too.
        engine.RunFrames(600);  // ten seconds of play
        EXPECT_EQ(raises, 1);

        // Exactly one line, so the usual messages about configuring and fetching must be absent.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, c.level);
        EXPECT_NE(log.lines()[0].text.find(c.status), std::string::npos) << log.lines()[0].text;
        EXPECT_FALSE(FirebaseABHelper::token.empty()) << "the QA overlay still shows the installation";
    }
}

TEST_F(FirebaseABHelperTest, WithoutAnyConfigurationTheGameIsOffline) {
    // Configure is not called here, so the helper runs on what Reset left.
    FirebaseABHelper::SetupFirebase(host);
    engine.RunFrames(1);
    EXPECT_EQ(raises, 1);
    EXPECT_TRUE(log.Contains("UnavailableNotConfigured"));
    EXPECT_TRUE(FirebaseABHelper::token.empty()) << "no store to keep an installation id in";
}

TEST_F(FirebaseABHelperTest, ASuccessfulFetchSetsTheFlagsBeforeTheRaise) {
    // Each value differs from its default, so a flag that was not applied would show. The random
    // map flag is sent as true as well, to prove that it has no effect.
    Serve(R"({"flags":{"placement_type_ftue_value":2,"tutorial_type_2_ftue_enabled":true,
                       "hide_elements_ftue_enabled":true,"build_ui_type_2_enabled":true,
                       "random_map_enabled":true},
              "fetched_at":"2024-05-01T12:30:00Z"})");
    ConfigureForServer();
    FirebaseABHelper::SetupFirebase(host);
    ASSERT_TRUE(RunUntilSettled());
    // Two more frames give an unwanted second raise the chance to appear before the count is
    // checked.
    engine.RunFrames(2);

    EXPECT_EQ(raises, 1) << "a connected probe raises nothing";
    ASSERT_TRUE(firstRaise);
    EXPECT_EQ(firstRaise->autoPlacementFTUE, 2);
    EXPECT_TRUE(firstRaise->tutorialType2FTUE);
    EXPECT_TRUE(firstRaise->hideElementsFTUE);
    EXPECT_TRUE(firstRaise->buildUIType2);
    EXPECT_FALSE(firstRaise->randomMap) << "the remote flag is read but does not drive randomMap";
    EXPECT_TRUE(firstRaise->showAdventage);
    EXPECT_EQ(firstRaise->thread, std::this_thread::get_id()) << "raised on the main thread";

    EXPECT_EQ(LogLines(),
              Join(kUpToTheFetch, {"Fetch completed successfully!",
                                   "Remote data loaded and ready (last fetch time 2024-05-01T12:30:00Z)."}));
}

TEST_F(FirebaseABHelperTest, AFailedFetchRaisesWithTheFlagsAsTheyStand) {
    struct Case {
        std::string file;
        std::vector<std::string> lines;
    };
    // Status 429 names the end of the throttle, the 5xx answers give an unknown reason, and 400
    // logs the general error line alone. The complete log is compared, so an extra line fails as
    // well.
    const Case cases[] = {
        {R"({"flags_status":429,"throttled_until":"2030-01-01T00:00:00Z"})",
         {"Fetch encountered an error.", "Fetch throttled until 2030-01-01T00:00:00Z"}},
        {R"({"flags_status":500})", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {R"({"flags_status":503})", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {R"({"flags":{"placement_type_ftue_value":"two"}})",  // a broken services file: 500 from the server
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {R"({"flags_status":400})", {"Fetch encountered an error."}},
    };
    Serve("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FirebaseABHelper::Reset();
        Listen();
        log.Clear();
        test::WriteFile(dir / "services.json", c.file);
        ConfigureForServer();
        // Set after Reset, which would clear it. The value 1 differs from the default 0, so the
        // check below notices a failed fetch that puts the defaults back.
        FirebaseABHelper::autoPlacementFTUE = 1;  // as an earlier fetch could have left it
        FirebaseABHelper::SetupFirebase(host);
        ASSERT_TRUE(RunUntilSettled());
        engine.RunFrames(2);

        EXPECT_EQ(raises, 1);
        ASSERT_TRUE(firstRaise);
        EXPECT_EQ(firstRaise->autoPlacementFTUE, 1);
        EXPECT_FALSE(firstRaise->tutorialType2FTUE);
        EXPECT_EQ(LogLines(), Join(kUpToTheFetch, c.lines));
    }
}

TEST_F(FirebaseABHelperTest, AProbeWithoutAnAnswerGivesUpAfterItsTimeOut) {
    EXPECT_EQ(FirebaseABHelper::Config{}.probeTimeout, 5000ms) << "the game's own time-out";
    // Both answers are held for 20 s, so within the bounds below nothing but the 300 ms probe
    // time-out can cause the raise.
    Serve(R"({"probe_delay_ms":20000,"flags_delay_ms":20000})");
    ConfigureForServer(300ms);
    const auto started = Clock::now();
    FirebaseABHelper::SetupFirebase(host);
    ASSERT_TRUE(test::RunFramesUntil(engine, [&] { return raises > 0; }));
    const auto waited = Clock::now() - started;

    EXPECT_GE(waited, 250ms);
    // Well under the 5 s fetch time-out, which keeps a failed fetch from being mistaken for the
    // probe giving up.
    EXPECT_LT(waited, 1500ms);
    ASSERT_TRUE(firstRaise);
    EXPECT_TRUE(firstRaise->IsDefault());
    EXPECT_EQ(LogLines(), kUpToTheFetch) << "the fetch is still out";
}

TEST_F(FirebaseABHelperTest, AirplaneModeSettlesAtOnceAndTheFailedFetchRaisesAgain) {
    // Nothing listens on this port, so connections are refused and no time-out has to run out.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort());
    FirebaseABHelper::Configure(Config(nowhere + "/flags", nowhere + "/probe"));
    FirebaseABHelper::SetupFirebase(host);
    // Two raises are expected: one from the failed probe and one from the failed fetch.
    ASSERT_TRUE(test::RunFramesUntil(engine, [&] { return raises >= 2; }));
    ASSERT_TRUE(firstRaise);
    EXPECT_TRUE(firstRaise->IsDefault());
    // The fetch alone reports its failure; the probe's adds no line to the log.
    EXPECT_EQ(LogLines(),
              Join(kUpToTheFetch, {"Fetch encountered an error.", "Fetch failed for unknown reason"}));
}

TEST_F(FirebaseABHelperTest, ALateFetchRaisesASecondTimeAndOneShotListenersActOnce) {
    // The probe says offline; the flags answer is held until the server stops.
    Serve(R"({"probe_status":503,"flags":{"placement_type_ftue_value":2},"flags_delay_ms":20000})");
    ConfigureForServer();
    int oneShotCalls = 0;
    FirebaseABHelper::OnABValueReady.AddOnce([&] { ++oneShotCalls; });
    FirebaseABHelper::SetupFirebase(host);

    // Waits for the offline raise and for the flags request to reach the server. Stopping earlier
    // could leave no held answer to release, and the second raise would not come from a late
    // success.
    ASSERT_TRUE(test::RunFramesUntil(engine, [&] { return raises == 1 && server->heldRequestCount() == 1; }));
    ASSERT_TRUE(firstRaise);
    EXPECT_EQ(firstRaise->autoPlacementFTUE, 0) << "offline first, with the defaults";
    EXPECT_EQ(LogLines(), kUpToTheFetch);

    server->Stop();  // releases the held answer
    ASSERT_TRUE(test::RunFramesUntil(engine, [&] { return raises == 2; }));
    EXPECT_EQ(FirebaseABHelper::autoPlacementFTUE, 2) << "the fields hold the last values written";
    // The snapshot still shows what the first raise saw, although the static field has moved on to
    // 2.
    EXPECT_EQ(firstRaise->autoPlacementFTUE, 0);
    EXPECT_EQ(oneShotCalls, 1);
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
}

TEST_F(FirebaseABHelperTest, ACanceledFetchReportsAndStillRaises) {
    Serve(R"({"flags_delay_ms":20000})");
    ConfigureForServer(5000ms, 1000ms);
    FirebaseABHelper::SetupFirebase(host);
    ASSERT_NE(FirebaseABHelper::remoteConfig(), nullptr);
    // No frame has run yet, so the fetch must already be out when SetupFirebase returns, and the
    // 20 s delay keeps it from finishing first.
    ASSERT_TRUE(FirebaseABHelper::remoteConfig()->CancelFetch());
    ASSERT_TRUE(RunUntilSettled());
    // The probe is answered normally and a connected probe raises nothing, so this single raise
    // belongs to the canceled fetch.
    EXPECT_EQ(raises, 1);
    EXPECT_EQ(LogLines(), Join(kUpToTheFetch, {"Fetch canceled.", "Latest Fetch call still pending."}));
}

TEST_F(FirebaseABHelperTest, TheInstallationTokenIsShownButNeverLogged) {
    // Request logging is switched on so that the server's lines are there to be searched for the
    // token.
    Serve(R"({"flags":{"placement_type_ftue_value":1}})", /*logRequests=*/true);
    ConfigureForServer();
    FirebaseABHelper::SetupFirebase(host);
    ASSERT_TRUE(RunUntilSettled());

    const std::string token = FirebaseABHelper::token;
    ASSERT_EQ(token.size(), 36u);
    EXPECT_EQ(store.GetString(RemoteConfigClient::kInstallationIdKey), token);
    ASSERT_FALSE(log.lines().empty());
    ASSERT_FALSE(serverLines.lines().empty()) << "the server logged its requests";
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    for (const auto& line : serverLines.lines())
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;

    // The next run of the same installation shows the same token.
    FirebaseABHelper::Reset();
    // Reset empties the field but not the store, and the next run reads the same id back from
    // there.
    EXPECT_TRUE(FirebaseABHelper::token.empty());
    ConfigureForServer();
    FirebaseABHelper::SetupFirebase(host);
    // Checked without running a frame: the token is known as soon as SetupFirebase returns.
    EXPECT_EQ(FirebaseABHelper::token, token);
}

// The end of a run: the engine goes away while the fetch is still out. Its answer must go nowhere,
// rather than into the queue of an engine that no longer exists.
TEST_F(FirebaseABHelperTest, AFetchThatOutlivesItsEngineIsDropped) {
    // The held answer is a valid success with the value 2, so if it were applied after all, the
    // flag check at the end would see it.
    auto http = std::make_shared<test::GatedHttpClient>(
        HttpResponse{200, R"({"values":{"placement_type_ftue_value":2}})", ""});
    // The gated client takes the place of the network, so these addresses just have to be well
    // formed.
    FirebaseABHelper::Config config = Config("http://127.0.0.1:9/flags", "http://127.0.0.1:9/probe");
    config.http = http;
    FirebaseABHelper::Configure(config);
    {
        Engine run;
        FirebaseABHelper::SetupFirebase(GameObject::Create("GameC")->AddComponent<Host>());
        // Both requests must be waiting before the inner engine goes away; otherwise one could
        // start or finish outside the situation under test.
        ASSERT_TRUE(test::WaitFor([&] { return http->waiting() == 2; })) << "probe and fetch held";
    }
    http->Release();
    // Once the fetch is no longer in flight its answer has been dealt with, so the frames below
    // would deliver anything wrongly queued on the remaining engine.
    ASSERT_TRUE(test::WaitFor([&] { return !FirebaseABHelper::remoteConfig()->fetchInFlight(); }));
    engine.RunFrames(3);
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(FirebaseABHelper::autoPlacementFTUE, 0);
}

TEST_F(FirebaseABHelperTest, ResetAbandonsTheSequenceInFlight) {
    Serve(R"({"flags":{"placement_type_ftue_value":2},"flags_delay_ms":20000})");
    ConfigureForServer(5000ms, 1000ms);
    FirebaseABHelper::SetupFirebase(host);
    FirebaseABHelper::Reset();
    // Reset dropped the listeners, so without adding them again the count would stay at 0 whatever
    // happened.
    Listen();
    server->Stop();  // would release the held answer, to a client that is gone
    // There is no event to wait for when nothing should happen, so frames run for a fixed 300 ms
    // and the result of the wait is not used.
    const auto until = Clock::now() + 300ms;
    test::RunFramesUntil(engine, [&] { return Clock::now() >= until; });
    EXPECT_EQ(raises, 0);
    EXPECT_EQ(FirebaseABHelper::autoPlacementFTUE, 0);
    EXPECT_EQ(FirebaseABHelper::remoteConfig(), nullptr);
}

}  // namespace
}  // namespace lw
