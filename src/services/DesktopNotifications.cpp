// The freedesktop notification service, through libnotify when the build has it. The library is loaded
// when a game someone plays asks for the desktop's notifier: it brings GLib, GIO and gdk-pixbuf, which
// headless runs, tests and tools would otherwise load and relocate at every start for nothing.

#include "services/LocalNotificationService.h"

#include <cstdlib>
#include <type_traits>

#include "engine/core/Log.h"

#ifdef LW_HAS_LIBNOTIFY
#include <dlfcn.h>
#include <libnotify/notify.h>
#endif

namespace lw {

#ifdef LW_HAS_LIBNOTIFY
namespace {

// The few calls the notifier makes, found in libnotify (GLib's come with it).
struct Libnotify {
    decltype(&::notify_init) init = nullptr;
    decltype(&::notify_uninit) uninit = nullptr;
    decltype(&::notify_is_initted) isInitted = nullptr;
    decltype(&::notify_get_server_info) serverInfo = nullptr;
    decltype(&::notify_notification_new) newNotification = nullptr;
    decltype(&::notify_notification_show) show = nullptr;
    decltype(&::g_error_free) errorFree = nullptr;
    decltype(&::g_object_unref) objectUnref = nullptr;
    decltype(&::g_free) free = nullptr;

    // Loaded once; null when the library or one of its calls is missing. It stays loaded for the process.
    static const Libnotify* Get() {
        static const Libnotify* loaded = Load();
        return loaded;
    }

private:
    static const Libnotify* Load() {
        void* lib = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Info(std::string("no desktop notifications: ") + dlerror());
            return nullptr;
        }
        static Libnotify l;
        bool ok = true;
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            ok = ok && fn;
        };
        find(l.init, "notify_init");
        find(l.uninit, "notify_uninit");
        find(l.isInitted, "notify_is_initted");
        find(l.serverInfo, "notify_get_server_info");
        find(l.newNotification, "notify_notification_new");
        find(l.show, "notify_notification_show");
        find(l.errorFree, "g_error_free");
        find(l.objectUnref, "g_object_unref");
        find(l.free, "g_free");
        if (!ok) {
            Log::Info("no desktop notifications: libnotify lacks a call the game makes");
            return nullptr;
        }
        return &l;
    }
};

class LibnotifyNotifier final : public DesktopNotifier {
public:
    explicit LibnotifyNotifier(const Libnotify& lib) : lib_(lib) {}
    ~LibnotifyNotifier() override {
        if (lib_.isInitted()) lib_.uninit();
    }
    bool Show(const ScheduledNotification& notice) override {
        if (!Ready()) return false;
        NotifyNotification* n = lib_.newNotification(notice.title.c_str(), notice.text.c_str(), nullptr);
        GError* error = nullptr;
        const bool shown = lib_.show(n, &error);
        if (error) {
            Log::Info(std::string("desktop notification not shown: ") + error->message);
            lib_.errorFree(error);
        }
        lib_.objectUnref(n);
        return shown;
    }

private:
    // Asks once whether a notification service answers on the session bus.
    bool Ready() {
        if (checked_) return ready_;
        checked_ = true;
        if (!lib_.init("Loopwarden")) return ready_ = false;
        char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
        ready_ = lib_.serverInfo(&name, &vendor, &version, &spec);
        if (ready_) Log::Info(std::string("desktop notifications through ") + (name ? name : "a service"));
        lib_.free(name), lib_.free(vendor), lib_.free(version), lib_.free(spec);
        return ready_;
    }
    const Libnotify& lib_;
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
    const Libnotify* lib = Libnotify::Get();
    if (!lib) return nullptr;
    return std::make_shared<LibnotifyNotifier>(*lib);
#else
    return nullptr;
#endif
}

}  // namespace lw
