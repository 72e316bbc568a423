/*
 * Runs the notification controller against a manual clock and checks what it hands to the local
 * notification service. Starting the scene schedules a daily reminder and a chest notice, while a
 * change of the stored energy below its cap schedules or replaces an energy notice. Tests move
 * time by setting the clock and running a frame, then read the scheduled or the shown list. The
 * service keeps its schedule in the same store as the save, so a new Boot also covers what happens
 * to notices from an earlier run.
 */
#include "liveops/NotificationsController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "meta/EnergySettings.h"
#include "save/DateTime.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "services/LocalNotificationService.h"
#include "services/MemoryKeyValueStore.h"

namespace lw::Notifications::Modules {
namespace {

using namespace std::chrono_literals;

// A local wall-clock moment of the device's time zone.
WallTime LocalTime(int year, int month, int day, int hour, int minute = 0) {
    // The parts are first read without an offset, only to find which offset the device's zone has
    // around that date. The second conversion applies it: with an offset of +60 minutes, 17:00
    // local becomes the moment 16:00 UTC. This keeps the expected times right in whatever zone the
    // tests run.
    const WallTime guess = DateTime::FromParts(year, month, day, hour, minute, 0)->ToWallTime();
    const int offset = DateTime::LocalOffsetMinutes(guess);
    return DateTime::FromParts(year, month, day, hour, minute, 0, 0, DateTime::Kind::Local, offset)
        ->ToWallTime();
}

const ScheduledNotification* Titled(const std::vector<ScheduledNotification>& list,
                                    const std::string& title) {
    // The result points into the list passed in, so callers keep that list in a local for as long
    // as they use it.
    for (const auto& n : list)
        if (n.title == title) return &n;
    return nullptr;
}

const std::string kEnergy = "Energy\u2019s full :zap:";
const std::string kChest = "Chest\u2019s ready :gift:";
const std::string kDaily = "Grow your fighter!";

class NotificationsControllerTest : public ::testing::Test {
protected:
    NotificationsControllerTest() {
        // A cap of 150 and 6 minutes for each unit give the times expected below. They are set
        // before Boot because the controller is handed a pointer to this object and may read it as
        // it starts.
        energy.maxEnergy = 150;
        energy.minutesPerEnergy = 6;
        Boot(LocalTime(2026, 12, 22, 17));
    }
    ~NotificationsControllerTest() override {
        engine.reset();
        LocalNotificationService::Reset();
    }

    void Boot(WallTime now) {
        if (engine) {
            SLS::Save();
            engine.reset();
        }
        engine = std::make_unique<Engine>();
        // The clock is in place before the scene loads, since the controller computes its first
        // fire times from it.
        clock = std::make_shared<ManualClock>(now);
        engine->SetClock(clock);
        // The service receives a raw pointer to the store, so the destructor resets the service
        // while the store member still exists.
        LocalNotificationService::Configure({store.get(), nullptr});
        engine->scenes().Register(0, "Main", [this](Scene& s) {
            GameObject* go = s.CreateObject("GameC");
            go->AddComponent<SaveLoadSystem>(store);
            controller = go->AddComponent<NotificationsController>();
            controller->settings = &energy;
        });
        engine->scenes().LoadScene(0);
        engine->RunFrames(2);
    }
    WallTime Now() const { return clock->Now(); }

    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    std::unique_ptr<Engine> engine;
    std::shared_ptr<ManualClock> clock;
    EnergySettings energy;
    NotificationsController* controller = nullptr;
};

TEST_F(NotificationsControllerTest, StartSchedulesTheDailyReminderAndTheChestOnTheChannel) {
    const auto list = LocalNotificationService::scheduled();
    ASSERT_EQ(list.size(), 2u);
    const auto* daily = Titled(list, kDaily);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->text, "Roll into another loop to unlock new content :muscle:");
    EXPECT_EQ(daily->fireTime, LocalTime(2026, 12, 23, 16)) << "started at 17:00: tomorrow at 16:00";
    EXPECT_EQ(daily->repeatInterval, 24h);
    const auto* chest = Titled(list, kChest);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->text, "Unlock it for new skills!");
    // 43200 seconds are 12 hours, so with a start at 17:00 the chest notice is due at 05:00 the
    // next day.
    EXPECT_EQ(chest->fireTime, Now() + 43200s);
    for (const auto& n : list) EXPECT_EQ(n.channel, "schedule_channel_id");
    const auto channels = LocalNotificationService::channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, 3);
}

TEST_F(NotificationsControllerTest, EnergyBelowTheCapIsReplacedAndAtTheCapTheLastOneStays) {
    auto& stored = SLS::Data().Game.Energy;
    stored.SetValue(145);
    auto list = LocalNotificationService::scheduled();
    ASSERT_NE(Titled(list, kEnergy), nullptr);
    // Five units are missing from 150, at 6 minutes each: 30 minutes.
    EXPECT_EQ(Titled(list, kEnergy)->fireTime, Now() + 30min);
    EXPECT_EQ(Titled(list, kEnergy)->text, "Come spend it for a loop!");
    stored.SetValue(140);
    list = LocalNotificationService::scheduled();
    // A new energy value replaces the earlier notice instead of adding another. Ten units are now
    // missing, so the time moves to 60 minutes.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& n) { return n.title == kEnergy; }), 1);
    EXPECT_EQ(Titled(list, kEnergy)->fireTime, Now() + 60min);
    // Neither reaching the cap nor passing it cancels or moves the notice, so the time worked out
    // for 140 still stands.
    stored.SetValue(150);
    stored.SetValue(170);  // past the cap after a chest
    list = LocalNotificationService::scheduled();
    ASSERT_NE(Titled(list, kEnergy), nullptr) << "the one scheduled before stays";
    EXPECT_EQ(Titled(list, kEnergy)->fireTime, Now() + 60min);
    ASSERT_NE(Titled(list, kChest), nullptr) << "energy never touches the chest notice";
}

TEST_F(NotificationsControllerTest, DueNoticesShowOnceAndTheDailyOneComesBackTomorrow) {
    SLS::Data().Game.Energy.SetValue(149);  // full in 6 minutes
    LocalNotificationService::TakeShown();
    // By 16:30 the next day all three are due: energy since 17:06 the evening before, chest since
    // 05:00 and the daily one since 16:00. One frame must show them together, and the order
    // expected below is not that of their fire times.
    clock->Set(LocalTime(2026, 12, 23, 16, 30));  // the game stayed open overnight
    engine->RunFrames(1);
    std::vector<std::string> shown;
    for (const auto& s : LocalNotificationService::TakeShown()) {
        shown.push_back(s.notice.title);
        EXPECT_FALSE(s.onDesktop);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{kDaily, kChest, kEnergy}));
    engine->RunFrames(3);
    EXPECT_TRUE(LocalNotificationService::TakeShown().empty()) << "each shows once";
    const auto list = LocalNotificationService::scheduled();
    ASSERT_NE(Titled(list, kDaily), nullptr);
    // The repeating notice moves on by its 24 hours once shown, from the 23rd to the 24th, while
    // the one-time ones leave the list.
    EXPECT_EQ(Titled(list, kDaily)->fireTime, LocalTime(2026, 12, 24, 16));
    EXPECT_EQ(Titled(list, kEnergy), nullptr) << "one-time notices are done once shown";
    EXPECT_EQ(Titled(list, kChest), nullptr);
}

TEST_F(NotificationsControllerTest, ARestartCancelsWhatTheLastRunScheduledAndKeepsTheNewOnesInTheStore) {
    SLS::Data().Game.Energy.SetValue(100);
    ASSERT_EQ(LocalNotificationService::scheduled().size(), 3u);
    // Clears the service's state in memory, so that what Boot finds of the last run can only come
    // from the store.
    LocalNotificationService::Reset();
    Boot(LocalTime(2026, 12, 22, 9));
    const auto list = LocalNotificationService::scheduled();
    EXPECT_EQ(list.size(), 2u) << "the energy notice of the last run is gone";
    // The reminder goes to the next day whatever the hour of the start: 09:00 and 17:00 on the
    // 22nd both give 16:00 on the 23rd.
    EXPECT_EQ(Titled(list, kDaily)->fireTime, LocalTime(2026, 12, 23, 16)) << "even before 16:00: tomorrow";
    const auto kept = store->GetString(LocalNotificationService::kStoreKey);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("Grow your fighter!"), std::string::npos);
}

}  // namespace
}  // namespace lw::Notifications::Modules
