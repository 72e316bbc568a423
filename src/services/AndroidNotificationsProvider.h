#pragma once
// The notification provider over the device's local-notification service (LocalNotificationService):
// every notice goes to the channel "schedule_channel_id"; the ids of the energy and chest notices live
// in memory only, so after a restart the scheduler's cancel-all clears what an earlier run left.

#include "services/INotificationsProvider.h"

namespace lw::Notifications::Modules {

class AndroidNotificationsProvider final : public INotificationsProvider {
public:
    static constexpr const char* SCHEDULE_CHANNEL_ID = "schedule_channel_id";

    void Init() override;
    void ScheduleNotification(const std::string& title, const std::string& text, WallTime fireTime,
                              std::chrono::seconds repeatInterval) override;
    void ScheduleEnergyNotification(const std::string& title, const std::string& text,
                                    WallTime fireTime) override;
    void ScheduleChestNotification(const std::string& title, const std::string& text,
                                   WallTime fireTime) override;
    void CancelAllScheduledNotifications() override;
    void CancelScheduledEnergyNotification() override;
    void CancelScheduledChestNotification() override;

    int _notifEnergy = 0;
    int _notifChest = 0;
};

}  // namespace lw::Notifications::Modules
