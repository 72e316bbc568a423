/*
 * Passes the game's notices on to the local-notification service, all through one channel and one
 * helper. The energy and chest notices each have a field for the id the service returned, which
 * their cancel calls use later. Init registers the channel the notices name, so it belongs before
 * the first of them.
 */
#include "services/AndroidNotificationsProvider.h"

#include "services/LocalNotificationService.h"

namespace lw::Notifications::Modules {

namespace {

int Schedule(const std::string& title, const std::string& text, WallTime fireTime,
             std::chrono::seconds repeat) {
    // The notice goes in with id 0; the id to cancel it by is the one returned.
    return LocalNotificationService::Schedule(ScheduledNotification{
        0, AndroidNotificationsProvider::SCHEDULE_CHANNEL_ID, title, text, fireTime, repeat});
}

}  // namespace

void AndroidNotificationsProvider::Init() {
    LocalNotificationService::RegisterChannel(
        {SCHEDULE_CHANNEL_ID, "Default Channel", "Generic notifications", /*importance Default*/ 3});
}

void AndroidNotificationsProvider::ScheduleNotification(const std::string& title, const std::string& text,
                                                        WallTime fireTime,
                                                        std::chrono::seconds repeatInterval) {
    // The returned id is not kept, so this class can withdraw such a notice only by cancelling
    // all.
    Schedule(title, text, fireTime, repeatInterval);
}

void AndroidNotificationsProvider::ScheduleEnergyNotification(const std::string& title,
                                                              const std::string& text, WallTime fireTime) {
    // A new id overwrites the last one, so an energy notice still pending must be cancelled first
    // or it can no longer be cancelled singly.
    _notifEnergy = Schedule(title, text, fireTime, std::chrono::seconds(0));
}

void AndroidNotificationsProvider::ScheduleChestNotification(const std::string& title,
                                                             const std::string& text, WallTime fireTime) {
    _notifChest = Schedule(title, text, fireTime, std::chrono::seconds(0));
}

void AndroidNotificationsProvider::CancelAllScheduledNotifications() {
    LocalNotificationService::CancelAll();
}

void AndroidNotificationsProvider::CancelScheduledEnergyNotification() {
    LocalNotificationService::Cancel(_notifEnergy);
}

void AndroidNotificationsProvider::CancelScheduledChestNotification() {
    LocalNotificationService::Cancel(_notifChest);
}

}  // namespace lw::Notifications::Modules
