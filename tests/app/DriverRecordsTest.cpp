// Every record the driver hands out stays bounded when nobody asks for it, keeps the latest entries, and
// says in its answer how many it dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "services/AnalyticsService.h"
#include "services/Haptics.h"
#include "services/LocalNotificationService.h"
#include "services/TempDir.h"

namespace lw {
namespace {

using nlohmann::json;

// Boots the game headless and puts four driver commands through the same check: empty the record,
// add a few entries and ask, then add more than it holds and ask again.
TEST(DriverRecords, EveryRecordIsBoundedAndSaysWhatItDropped) {
    // Declared before the app, so the folder is destroyed after it.
    test::TempDir dir;
    GameApp app;
    AppOptions options;
    options.headless = true;
    options.drive = true;
    options.dataDir = dir.path().string();
    std::string error;
    ASSERT_TRUE(app.Boot(options, error)) << error;
    std::unique_ptr<Driver> driver = app.MakeDriver();
    app.engine().RunFrames(5);
    AnalyticsService::SetLogging(false);  // ten thousand events, one log line each

    // The argument of add restarts at 0 in each round; only the notifications use it, to number
    // their titles.
    struct Case {
        const char* command;
        const char* list;  // the answer's list of records
        size_t capacity;
        std::function<void(int)> add;  // adds the n-th record
    };
    const Case cases[] = {
        {"analytics", "events", AnalyticsService::kMaxRecorded,
         [](int) { AnalyticsService::LogEvent("records_test"); }},
        {"sounds", "sounds", AudioService::kMaxRecorded,
         [&app](int) { ASSERT_TRUE(app.engine().Service<AudioService>().Play("Tap")); }},
        {"haptics", "played", Haptics::kMaxRecorded, [](int) { Haptics::Light(); }},
        {"notifications", "shown", LocalNotificationService::kMaxShownRecords,
         [](int n) {
             ScheduledNotification notice;
             notice.channel = "records_test";
             notice.title = "Notice " + std::to_string(n);
             // Due at second 1, while Update is told that it is second 2, so the notice is shown
             // within this call and no real time has to pass.
             notice.fireTime = WallTime{} + std::chrono::seconds(1);
             LocalNotificationService::Schedule(notice);
             LocalNotificationService::Update(WallTime{} + std::chrono::seconds(2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string ask = json{{"cmd", c.command}}.dump();
        driver->Handle(ask);  // takes what the boot recorded
        // With a capacity of 1000, say, the second round adds 1250, keeps 1000 and drops 250. It
        // counts from zero only because the answer to the first round emptied the record.
        for (const int added : {3, static_cast<int>(c.capacity) + 250}) {
            SCOPED_TRACE(added);
            for (int i = 0; i < added; ++i) c.add(i);
            const json answer = json::parse(driver->Handle(ask));
            ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
            const size_t kept = std::min<size_t>(added, c.capacity);
            EXPECT_EQ(answer[c.list].size(), kept);
            // When nothing was lost the field must be absent, not zero. In the other case value()
            // turns a missing field into 0, which fails the comparison instead of throwing.
            if (added > static_cast<int>(c.capacity))
                EXPECT_EQ(answer.value("dropped", 0), added - static_cast<int>(c.capacity));
            else
                EXPECT_FALSE(answer.contains("dropped"));
        }
    }
}

}  // namespace
}  // namespace lw
