/*
 * Follows analytics events from the calls that record them, through a queue kept in a key-value
 * store, to batched POST requests. A scripted HTTP client answers inside the call that starts a
 * request, so the uploader can be stepped with made-up times and no network. The queue cases open
 * a second queue on the same store to stand for a later run. The last two cases go through the
 * static AnalyticsService and AnalyticsHelper, which are reset at the end so that their state does
 * not reach other tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/AnalyticsHelper.h"
#include "services/AnalyticsQueue.h"
#include "services/AnalyticsService.h"
#include "services/AnalyticsUploader.h"
#include "services/HttpRequestTask.h"
#include "services/MemoryKeyValueStore.h"
#include "services/TempDir.h"

namespace lw {
namespace {

using json = nlohmann::json;

// Answers each request at once with the next scripted status (200 once the script is used up) and keeps
// every request it saw.
class ScriptedHttpClient : public HttpClient {
public:
    std::deque<int> statuses;
    std::vector<HttpRequest> requests;

    // Status 0 stands for a request that got no answer, and it alone comes with an error text.
    // Answers other than 200 carry a body with the word "echo", which a later case looks for in
    // the log.
    HttpResponse Send(const HttpRequest& request, lw::stop_token) override {
        requests.push_back(request);
        int status = 200;
        if (!statuses.empty()) status = statuses.front(), statuses.pop_front();
        return HttpResponse{status, status == 200 ? "{}" : R"({"echo":"the whole request"})",
                            status ? "" : "no route"};
    }
    std::unique_ptr<HttpRequestTask> Start(HttpRequest request) override {
        return HttpRequestTask::Finished(Send(request, {}));
    }
    // The events of request i, as the server would read them.
    json Events(size_t i) const { return json::parse(requests.at(i).body)["events"]; }
};

// The number goes into both fields, so comparing whole strings checks the order of events as well
// as their content.
std::string Event(int n) {
    return json{{"event_type", "e" + std::to_string(n)}, {"insert_id", n}}.dump();
}

TEST(AnalyticsQueueTest, EventsSurviveAReopenedStoreAndLeaveOnceDropped) {
    MemoryKeyValueStore store;
    {
        AnalyticsQueue queue(&store);
        for (int i = 0; i < 5; ++i) queue.Push(Event(i));
        // The bound is inclusive: of the numbers 0 to 4, 0 and 1 go and 2, 3 and 4 stay.
        queue.DropThrough(1);
        EXPECT_EQ(queue.size(), 3u);
    }
    AnalyticsQueue reopened(&store);  // as after a kill: only the store is left
    auto left = reopened.Peek(10);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].second, Event(2));
    EXPECT_EQ(left[2].second, Event(4));
    EXPECT_EQ(reopened.Push(Event(5)), 5u) << "numbers go on where the last run stopped";
    EXPECT_FALSE(store.HasKey(AnalyticsQueue::EntryKey(0))) << "dropped entries leave the store";
}

TEST(AnalyticsQueueTest, AFullDiskKeepsEventsForThisRunAndDamagedMarkersStartEmpty) {
    MemoryKeyValueStore store;
    LogCapture log;
    {
        AnalyticsQueue queue(&store);
        // Both pushes miss the store but stay in memory. The log count of 1 below shows that the
        // warning comes once and not for each event.
        store.setFailWrites(true);
        queue.Push(Event(0));
        queue.Push(Event(1));
        EXPECT_EQ(queue.size(), 2u);
        store.setFailWrites(false);
    }
    EXPECT_EQ(log.Count("cannot be kept in the store"), 1);

    // A head of 7 past a next number of 3 cannot describe a real queue. It opens empty and goes on
    // from 7, the higher of the two, so new events do not reuse the numbers in between.
    store.SetString(AnalyticsQueue::kHeadKey, "7");
    store.SetString(AnalyticsQueue::kNextKey, "3");
    AnalyticsQueue damaged(&store);
    EXPECT_TRUE(damaged.empty());
    EXPECT_EQ(damaged.Push(Event(9)), 7u);
}

// A player who never goes online keeps only the latest events: the oldest leave memory and the store,
// with one warning line, and a later run keeps the latest of what it finds.
TEST(AnalyticsQueueTest, AtMostTheCapWaitsAndTheLatestAreKept) {
    MemoryKeyValueStore store;
    LogCapture log;
    constexpr size_t kCap = 10;
    size_t mostWaiting = 0;
    {
        AnalyticsQueue queue(&store, kCap);
        for (int i = 0; i < 95; ++i) {
            queue.Push(Event(i));
            // Measured after each push, so a queue that outgrew its cap and was trimmed only later
            // would be caught.
            mostWaiting = std::max(mostWaiting, queue.size());
            ASSERT_EQ(queue.Peek(kCap).back().second, Event(i)) << "the latest is always kept";
        }
        EXPECT_EQ(mostWaiting, kCap);
        EXPECT_EQ(queue.droppedUnsent() + queue.size(), 95u);
        const auto left = queue.Peek(kCap);
        // Events leave from the oldest end, so the numbers still waiting must form one run without
        // gaps.
        for (size_t k = 1; k < left.size(); ++k) EXPECT_EQ(left[k].first, left[k - 1].first + 1);
        // Numbering began at 0 in this store, so each number below the first one waiting was
        // dropped and must have no entry left.
        for (int id = 0; id < static_cast<int>(left.front().first); ++id)
            ASSERT_FALSE(store.HasKey(AnalyticsQueue::EntryKey(id))) << id << " was dropped";
    }
    EXPECT_EQ(log.Count("the oldest are dropped unsent"), 1);
    struct Case {
        size_t cap;
        size_t kept;
    };
    // A kept of 0 means that the exact count is not checked, only that the cap holds. The cases
    // share the store, so the cap of 3 works on what the first reopening left and cuts it to
    // events 92, 93 and 94.
    for (const Case c : {Case{kCap, 0}, Case{3, 3}}) {
        SCOPED_TRACE(c.cap);
        AnalyticsQueue reopened(&store, c.cap);
        const auto left = reopened.Peek(100);
        ASSERT_FALSE(left.empty());
        EXPECT_EQ(left.back().second, Event(94));
        if (c.kept) EXPECT_EQ(left.size(), c.kept) << "a smaller cap keeps the latest";
        EXPECT_LE(left.size(), c.cap);
    }
}

// Gives the uploader a scripted client and a queue on an in-memory store. The cases pass their own
// times to Update, so retry waits of 2 to 10 seconds cost no real time.
class UploaderTest : public ::testing::Test {
protected:
    AnalyticsUploader::Options Options() {
        AnalyticsUploader::Options o;
        o.url = "http://127.0.0.1:1/events";
        o.apiKey = "k-123";
        o.http = http;
        o.batchSize = 3;
        o.retryMinSeconds = 2;
        o.retryMaxSeconds = 10;
        return o;
    }
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    MemoryKeyValueStore store;
    // Takes a pointer to the store, so it is declared after it: built later and destroyed earlier.
    AnalyticsQueue queue{&store};
};

TEST_F(UploaderTest, SendsBatchesInOrderUntilTheQueueIsEmpty) {
    for (int i = 0; i < 7; ++i) queue.Push(Event(i));
    AnalyticsUploader uploader(Options(), queue);
    // Seven events in batches of three make requests of 3, 3 and 1. Five updates are more than
    // that needs, so the count of three also shows that an empty queue sends nothing.
    for (int frame = 0; frame < 5; ++frame) uploader.Update(frame);
    ASSERT_EQ(http->requests.size(), 3u);
    EXPECT_EQ(http->requests[0].method, "POST");
    EXPECT_EQ(json::parse(http->requests[0].body)["api_key"], "k-123");
    std::vector<std::string> sent;
    for (size_t r = 0; r < 3; ++r)
        for (const json& e : http->Events(r)) sent.push_back(e["event_type"]);
    EXPECT_EQ(sent, (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4", "e5", "e6"}));
    EXPECT_TRUE(queue.empty());
}

TEST_F(UploaderTest, AFailedBatchStaysQueuedAndIsTriedAgainAfterADoublingWait) {
    for (int i = 0; i < 2; ++i) queue.Push(Event(i));
    // Five failures of different kinds, from no answer at all to a 429. None of them may drop the
    // batch; once the script is used up, the sixth try gets a 200.
    http->statuses = {0, 500, 503, 429, 500};
    AnalyticsUploader uploader(Options(), queue);
    LogCapture log;
    std::vector<double> tries;
    // Steps of 0.5 are exact in binary, so the recorded times can be compared for equality. Going
    // on to 40 leaves six seconds after the success in which a needless seventh request would
    // show.
    for (double now = 0; now <= 40; now += 0.5) {
        const size_t before = http->requests.size();
        uploader.Update(now);
        if (http->requests.size() > before) tries.push_back(now);
    }
    // 2, 4, 8, then the 10 s cap; the sixth try succeeds.
    EXPECT_EQ(tries, (std::vector<double>{0, 2, 6, 14, 24, 34}));
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(uploader.failuresInARow(), 0);
    for (size_t r = 0; r < http->requests.size(); ++r)
        EXPECT_EQ(http->Events(r).size(), 2u) << "every try sends the same batch";
    EXPECT_EQ(log.Count("analytics upload failed"), 5);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("k-123"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("echo"), std::string::npos) << "answer bodies stay out of the log";
    }
}

TEST_F(UploaderTest, WithoutAnAddressNothingIsSent) {
    queue.Push(Event(0));
    auto options = Options();
    // The client would answer 200, so only the empty address holds the event back.
    options.url.clear();
    AnalyticsUploader uploader(options, queue);
    uploader.Update(0);
    EXPECT_TRUE(http->requests.empty());
    EXPECT_EQ(queue.size(), 1u);
}

TEST(AnalyticsServiceTest, EventsGoToTheLogAndTheQueueWithTheWireFieldsButNoKey) {
    Engine engine;
    MemoryKeyValueStore store;
    auto http = std::make_shared<ScriptedHttpClient>();
    // Without this entry the client would answer 200, and the upload could empty the queue before
    // it is read below.
    http->statuses = {500};
    test::TempDir tmp;
    const auto logFile = tmp / "analytics.jsonl";
    AnalyticsService::Config config;
    config.store = &store;
    config.logFile = logFile;
    config.http = http;
    AnalyticsService::Configure(config);
    AnalyticsService::SetServerUrl("http://127.0.0.1:1/events");
    AnalyticsService::Initialize("secret-key-42");
    AnalyticsService::LogEvent("level_started", {{"level_id", int64_t{3}}, {"ratio", 0.5}});
    AnalyticsService::LogAppEvent("level_started", {{"level_id", "3"}});
    AnalyticsService::AddProgressionEvent(ProgressionStatus::Start, "Game", "Level_1");
    engine.RunFrames(1);  // one upload try, refused: everything stays queued

    ASSERT_NE(AnalyticsService::queue(), nullptr);
    auto queued = AnalyticsService::queue()->Peek(10);
    ASSERT_EQ(queued.size(), 3u);
    const json product = json::parse(queued[0].second);
    EXPECT_EQ(product["event_type"], "level_started");
    // Compared as text so that types count too: level_id must stay the number 3 and not become the
    // string "3".
    EXPECT_EQ(product["event_properties"].dump(), R"({"level_id":3,"ratio":0.5})");
    EXPECT_EQ(product["device_id"], AnalyticsService::deviceId());
    EXPECT_EQ(product["device_id"].get<std::string>().size(), 32u);
    EXPECT_TRUE(product["session_id"].is_number_integer());
    EXPECT_TRUE(product["time"].is_number_integer());
    EXPECT_EQ(product["backend"], "product");
    const json game = json::parse(queued[2].second);
    EXPECT_EQ(game["event_type"], "Start:Game:Level_1");
    EXPECT_EQ(game["event_properties"]["progression02"], "Level_1");
    // Both events are named level_started, so the insert_id has to tell them apart.
    EXPECT_NE(json::parse(queued[0].second)["insert_id"], json::parse(queued[1].second)["insert_id"]);

    std::ifstream in(logFile);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.find("secret-key-42"), std::string::npos) << "the key never reaches the local log";
    ASSERT_EQ(http->requests.size(), 1u);
    // The key does belong in the request. This also keeps the log check above from passing merely
    // because the key was lost on the way.
    EXPECT_NE(http->requests[0].body.find("secret-key-42"), std::string::npos);
    AnalyticsService::Reset();
    std::filesystem::remove(logFile);
}

TEST(AnalyticsHelperTest, RestartsStartAgainAndOnlyAWinMovesTheCounter) {
    Engine engine;
    MemoryKeyValueStore store;
    AnalyticsService::Config config;
    config.keepForDriver = true;
    AnalyticsService::Configure(config);
    AnalyticsHelper::Reset();
    AnalyticsHelper::SetStore(&store);

    AnalyticsHelper::CompleteLevel();  // nothing was started
    AnalyticsHelper::FailLevel();
    // Each round records one Start and one Fail for Level_1. The second FailLevel finds no open
    // level and adds nothing, and a loss leaves the level number alone.
    for (int restart = 0; restart < 2; ++restart) {
        AnalyticsHelper::StartLevel();
        AnalyticsHelper::FailLevel();
        AnalyticsHelper::FailLevel();  // closed already
    }
    // The win moves the number from 1 to 2, so the Start that follows is for Level_2 and the
    // stored value is 2.
    AnalyticsHelper::StartLevel();
    AnalyticsHelper::CompleteLevel();
    AnalyticsHelper::StartLevel();

    std::vector<std::string> names;
    for (const AnalyticsEvent& e : AnalyticsService::TakeRecorded()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Start:Game:Level_1", "Fail:Game:Level_1", "Start:Game:Level_1", "Fail:Game:Level_1",
                         "Start:Game:Level_1", "Complete:Game:Level_1", "Start:Game:Level_2"}));
    EXPECT_EQ(store.GetInt(AnalyticsHelper::kLevelKey), 2);
    EXPECT_GE(store.flushCount(), 1) << "the counter is flushed as it moves";
    AnalyticsHelper::Reset();
    AnalyticsService::Reset();
}

}  // namespace
}  // namespace lw
