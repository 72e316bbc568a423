#pragma once
// What the game's notification scheduler needs from the device: a channel, notices at local times (one
// repeating, and one-time energy and chest notices whose ids are kept so they can be replaced).

#include <chrono>
#include <string>

#include "engine/time/Clock.h"

namespace lw::Notifications::Modules {

class INotificationsProvider {
public:
    virtual ~INotificationsProvider() = default;
    virtual void Init() = 0;
    virtual void ScheduleNotification(const std::string& title, const std::string& text, WallTime fireTime,
                                      std::chrono::seconds repeatInterval) = 0;
    virtual void ScheduleEnergyNotification(const std::string& title, const std::string& text,
                                            WallTime fireTime) = 0;
    virtual void ScheduleChestNotification(const std::string& title, const std::string& text,
                                           WallTime fireTime) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void CancelScheduledEnergyNotification() = 0;
    virtual void CancelScheduledChestNotification() = 0;
};

}  // namespace lw::Notifications::Modules
