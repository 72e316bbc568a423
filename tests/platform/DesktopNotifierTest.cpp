// The desktop's notifier loads libnotify when it is asked for, not when the program starts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "services/LocalNotificationService.h"

namespace lw {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DesktopNotifier, OnlyASessionBusGetsANotifierAndItsLibraryLoadsWhole) {
    {
        ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        EXPECT_EQ(LocalNotificationService::SystemDesktopNotifier(), nullptr);
    }
#ifdef LW_HAS_LIBNOTIFY
    // A bus address is enough to be offered the notifier; every call it makes was found in the library.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lw-test-bus");
    EXPECT_NE(LocalNotificationService::SystemDesktopNotifier(), nullptr);
#endif
}

}  // namespace
}  // namespace lw
