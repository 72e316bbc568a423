/*
 * Schedules the player's reminders through a notifications provider, with times counted from the
 * engine's clock. Start clears what earlier runs scheduled and then sets the daily and the chest
 * reminder; the energy reminder is set anew when the saved energy changes to a value below the
 * maximum.
 */
#include "liveops/NotificationsController.h"

#include "engine/core/Engine.h"
#include "meta/EnergySettings.h"
#include "save/DateTime.h"
#include "save/SLS.h"
#include "services/AndroidNotificationsProvider.h"

namespace lw::Notifications::Modules {

namespace {

constexpr std::chrono::hours kOneDay{24};

WallTime Now() {
    return Engine::Get().clock().Now();
}

}  // namespace

NotificationsController::NotificationsController()
    : notificationsProvider(std::make_unique<AndroidNotificationsProvider>()) {}

void NotificationsController::Awake() {
    // The first living controller stays the shared instance; a later one leaves it alone, and
    // OnDestroy resets it only for its owner.
    if (!instance_.get()) instance_ = Ref<NotificationsController>(this);
}

void NotificationsController::OnDestroy() {
    if (SaveLoadData* data = SLS::TryData()) data->Game.Energy.OnValueChanged.RemoveByKey(this);
    if (instance_.get() == this) instance_.Reset();
}

void NotificationsController::Start() {
    notificationsProvider->Init();
    // This has to come before the scheduling below, or it would wipe the new reminders as well.
    notificationsProvider->CancelAllScheduledNotifications();
    if (SaveLoadData* data = SLS::TryData())
        data->Game.Energy.OnValueChanged.Add([this](int val) { ScheduleNotificationEnergyNotification(val); },
                                             this);
    ScheduleNotificationStupidNotification();
    ScheduleNotificationChestNotification();
}

// Gives the next calendar day even if the hour is still ahead today: on Monday, both 09:00 and
// 18:30 with hour 16 give Tuesday 16:00.
WallTime NotificationsController::TomorrowAt(WallTime now, int hour) {
    const DateTime local = DateTime::LocalFromWallTime(now);
    std::optional<DateTime> today = DateTime::FromParts(local.year(), local.month(), local.day(), hour, 0, 0,
                                                        0, DateTime::Kind::Local, local.offsetMinutes());
    // If the parts form no valid time, the present time of day is used for tomorrow.
    const DateTime base = today ? *today : local;
    const DateTime tomorrow = DateTime::FromTicks(base.ticks() + DateTime::kTicksPerDay,
                                                  DateTime::Kind::Local, base.offsetMinutes());
    // Across a change of the clock (summer time) the same wall-clock hour has another offset.
    const int offset = DateTime::LocalOffsetMinutes(tomorrow.ToWallTime());
    // The ticks keep the local hour and only the offset changes: going from +60 to +120 minutes,
    // 16:00 stays 16:00 but comes an hour earlier in absolute time.
    return DateTime::FromTicks(tomorrow.ticks(), DateTime::Kind::Local, offset).ToWallTime();
}

void NotificationsController::ScheduleNotificationStupidNotification() {
    notificationsProvider->ScheduleNotification(
        "Grow your fighter!", "Roll into another loop to unlock new content :muscle:", TomorrowAt(Now(), 16),
        kOneDay);
}

void NotificationsController::ScheduleNotificationChestNotification() {
    notificationsProvider->CancelScheduledChestNotification();
    SaveLoadData* data = SLS::TryData();
    // The saved value is taken as seconds from now; without save data it is 0, so the time is now.
    const double seconds = data ? data->Game.MenuChestTime.Value() : 0.0;
    const auto fire =
        Now() + std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds));
    notificationsProvider->ScheduleChestNotification("Chest\u2019s ready :gift:", "Unlock it for new skills!",
                                                     fire);
}

void NotificationsController::ScheduleNotificationEnergyNotification(int val) {
    if (!settings || val >= settings->maxEnergy) return;
    notificationsProvider->CancelScheduledEnergyNotification();
    const auto minutes =
        std::chrono::minutes(int64_t{settings->minutesPerEnergy} * (settings->maxEnergy - val));
    notificationsProvider->ScheduleEnergyNotification("Energy\u2019s full :zap:", "Come spend it for a loop!",
                                                      Now() + minutes);
}

void NotificationsController::ScheduleNotificationGoldNotification() {
    notificationsProvider->ScheduleNotification("FREE GOLD OMG!", "GET IT", TomorrowAt(Now(), 10), kOneDay);
}

}  // namespace lw::Notifications::Modules
