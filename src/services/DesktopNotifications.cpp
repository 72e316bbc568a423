// The freedesktop notification service, through libnotify when the build has it.

#include "services/LocalNotificationService.h"

#include <cstdlib>

#include "engine/core/Log.h"

#ifdef LW_HAS_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace lw {

#ifdef LW_HAS_LIBNOTIFY
namespace {

class LibnotifyNotifier final : public DesktopNotifier {
public:
    ~LibnotifyNotifier() override {
        if (notify_is_initted()) notify_uninit();
    }
    bool Show(const ScheduledNotification& notice) override {
        if (!Ready()) return false;
        NotifyNotification* n = notify_notification_new(notice.title.c_str(), notice.text.c_str(), nullptr);
        GError* error = nullptr;
        const bool shown = notify_notification_show(n, &error);
        if (error) {
            Log::Info(std::string("desktop notification not shown: ") + error->message);
            g_error_free(error);
        }
        g_object_unref(G_OBJECT(n));
        return shown;
    }

private:
    // Asks once whether a notification service answers on the session bus.
    bool Ready() {
        if (checked_) return ready_;
        checked_ = true;
        if (!notify_init("Loopwarden")) return ready_ = false;
        char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
        ready_ = notify_get_server_info(&name, &vendor, &version, &spec);
        if (ready_) Log::Info(std::string("desktop notifications through ") + (name ? name : "a service"));
        g_free(name), g_free(vendor), g_free(version), g_free(spec);
        return ready_;
    }
    bool checked_ = false;
    bool ready_ = false;
};

}  // namespace
#endif

std::shared_ptr<DesktopNotifier> LocalNotificationService::SystemDesktopNotifier() {
#ifdef LW_HAS_LIBNOTIFY
    // Without a session bus there is no service to ask, and asking would start one.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return nullptr;
    return std::make_shared<LibnotifyNotifier>();
#else
    return nullptr;
#endif
}

}  // namespace lw
