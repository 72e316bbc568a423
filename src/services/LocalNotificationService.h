#pragma once
// The device's local notifications, as the game's notification provider uses them: channels, notices
// scheduled for a wall-clock moment (once, or repeating at an interval), cancelled by their id. What is
// scheduled is kept in the key-value store ("Notifications"), so it is still known after a restart.
//
// While the game runs, a notice whose moment has come is shown: through the desktop's notification
// service when one is running (DesktopNotifier), and in any case recorded and announced through onShown,
// which the window turns into a banner when no desktop service took it. A repeating notice then moves on
// to its next moment; a one-time notice is done.
//
// Process-wide, like the device service it stands for: configured by the program, reset by tests. Main
// thread only; the program calls Update every frame (Configure adds a frame hook to the running engine).

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/signal/Signal.h"
#include "engine/time/Clock.h"

namespace lw {

class KeyValueStore;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // None 0, Low 2, Default 3, High 4
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    WallTime fireTime;
    std::chrono::seconds repeatInterval{0};  // 0: once
};

struct ShownNotification {
    ScheduledNotification notice;
    WallTime shownAt;
    bool onDesktop = false;  // the desktop's notification service showed it
};

// Shows a notice on the desktop; false when no notification service is running.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual bool Show(const ScheduledNotification& notice) = 0;
};

class LocalNotificationService {
public:
    static constexpr std::string_view kStoreKey = "Notifications";

    struct Config {
        KeyValueStore* store = nullptr;
        std::shared_ptr<DesktopNotifier> desktop;  // null: notices are recorded only
    };
    static void Configure(Config config);
    static void Reset();

    static void RegisterChannel(NotificationChannel channel);
    static std::vector<NotificationChannel> channels();
    // Returns the new notice's id (never 0).
    static int Schedule(ScheduledNotification notice);
    // An id of 0, or one not scheduled, changes nothing.
    static void Cancel(int id);
    static void CancelAll();
    static std::vector<ScheduledNotification> scheduled();
    // Notices shown since the last call: the latest kMaxShownRecords of them; `dropped` receives how
    // many older ones were dropped meanwhile.
    static constexpr size_t kMaxShownRecords = 256;
    static std::vector<ShownNotification> TakeShown(size_t* dropped = nullptr);

    // Shows what is due at `now`.
    static void Update(WallTime now);
    static Signal<const ShownNotification&>& onShown();

    // The desktop notifier of this machine: the freedesktop notification service through libnotify, when
    // the build has it and a session bus is there; otherwise null.
    static std::shared_ptr<DesktopNotifier> SystemDesktopNotifier();
};

}  // namespace lw
