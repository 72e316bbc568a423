#pragma once
// Helpers for the save tests: a fixed time zone, a wall clock at a chosen moment, and a save system built
// the way the main scene builds it (store given inside the activation batch, Awake when it closes).

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"
#include "save/SaveLoadSystem.h"
#include "services/KeyValueStore.h"

namespace lw::test {

// Sets the process's time zone (POSIX TZ, e.g. "XYZ-02:00" for UTC+2) and puts the old one back after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = getenv("TZ")) previous_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

// A UTC moment, built with the standard calendar so that tests do not lean on the code they test.
inline WallTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, std::chrono::microseconds us = {}) {
    using namespace std::chrono;
    return WallTime(
        duration_cast<WallTime::duration>(sys_days(year(y) / month(mo) / day(d)).time_since_epoch() +
                                          hours(h) + minutes(mi) + seconds(s) + us));
}

inline std::shared_ptr<ManualClock> SetManualClock(Engine& engine, WallTime start) {
    auto clock = std::make_shared<ManualClock>(start);
    engine.SetClock(clock);
    return clock;
}

// The save system as the main scene makes it: added and given its store inside a batch, so it wakes (and
// loads) only when the batch closes.
inline SaveLoadSystem* MakeSaveSystem(std::shared_ptr<KeyValueStore> store, float saveDelay = 1.0f) {
    ActivationBatch batch;
    GameObject* object = GameObject::Create("SaveLoadSystem");
    auto* system = object->AddComponent<SaveLoadSystem>();
    system->SetStore(std::move(store));
    system->saveDelay = saveDelay;
    return system;
}

}  // namespace lw::test
