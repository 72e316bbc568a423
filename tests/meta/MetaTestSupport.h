#pragma once
// A headless engine with a manual wall clock in a fixed time zone, an in-memory store and the save system
// as the main scene makes it: what the economy's tests need.

#include <memory>

#include "engine/core/Engine.h"
#include "save/SLS.h"
#include "save/SaveLoadSystem.h"
#include "save/SaveTestSupport.h"
#include "services/MemoryKeyValueStore.h"

namespace lw::test {

class MetaFixture {
public:
    MetaFixture() : zone_("XYZ-02:00") {
        clock = SetManualClock(engine, Utc(2024, 6, 1, 12, 0, 0));
        MakeSaveSystem(store);
    }

    SaveLoadData& data() { return SLS::Data(); }
    DateTime Now() const { return DateTime::Now(); }
    // `seconds` from now, as the save document would store it.
    DateTime In(double seconds) const {
        return DateTime::FromWallTime(clock->Now() + std::chrono::duration_cast<WallTime::duration>(
                                                         std::chrono::duration<double>(seconds)),
                                      120);
    }

    ScopedTimeZone zone_;
    Engine engine;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
};

}  // namespace lw::test
