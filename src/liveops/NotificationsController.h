#pragma once
// Brings the player back with three local notifications: a daily reminder at 16:00, a notice when the
// menu's free chest is ready, and one when energy is full again (rescheduled on every change of the
// stored energy below its maximum). Each start cancels what an earlier run scheduled and schedules
// afresh. One lives in the main scene.

#include <memory>

#include "engine/core/Component.h"
#include "engine/time/Clock.h"
#include "services/INotificationsProvider.h"

namespace lw {
struct EnergySettings;
}

namespace lw::Notifications::Modules {

class NotificationsController : public Component {
public:
    EnergySettings* settings = nullptr;
    std::unique_ptr<INotificationsProvider> notificationsProvider;

    NotificationsController();
    static NotificationsController* Instance() { return instance_.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ScheduleNotificationStupidNotification();
    void ScheduleNotificationChestNotification();
    void ScheduleNotificationEnergyNotification(int val);
    void ScheduleNotificationGoldNotification();

    // The next day's `hour`:00 local time after the local date of `now`.
    static WallTime TomorrowAt(WallTime now, int hour);

private:
    static inline Ref<NotificationsController> instance_;
};

}  // namespace lw::Notifications::Modules
