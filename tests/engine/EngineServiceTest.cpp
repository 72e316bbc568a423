/*
 * Checks two services tied to an Engine's lifetime: PerEngine, which keeps one instance of a type
 * for the current engine, and the main thread queue, which runs posted work inside frames.
 * Destructors write to a shared event list, so the order of teardown can be compared after the
 * engine is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PerEngine.h"

namespace lw {
namespace {

std::vector<std::string> g_events;

struct Early {
    int value = 0;
    ~Early() { g_events.push_back("~Early"); }
};
// Made on demand by another subsystem: it asks for Early, which then comes first.
struct Late {
    // Early is complete before Late's constructor ends. Destroying in reverse order therefore lets
    // Late still use it in its destructor.
    Late() { PerEngine<Early>::Get().value = 7; }
    ~Late() {
        g_events.push_back(PerEngine<Late>::TryGet() ? "~Late sees itself" : "~Late");
        g_events.push_back(PerEngine<Early>::TryGet() ? "Early still there" : "Early gone");
    }
};

TEST(EngineServiceTest, OneInstancePerEngineAndTypeGoneWithItsEngineNewestFirst) {
    g_events.clear();
    {
        Engine outer;
        EXPECT_EQ(PerEngine<Early>::TryGet(), nullptr) << "made on first use only";
        Late& late = PerEngine<Late>::Get();
        EXPECT_EQ(&PerEngine<Late>::Get(), &late);
        EXPECT_EQ(PerEngine<Early>::Get().value, 7);
        {
            Engine inner;
            EXPECT_EQ(PerEngine<Late>::TryGet(), nullptr) << "a nested engine has its own";
            EXPECT_NE(&PerEngine<Late>::Get(), &late);
        }
        EXPECT_EQ(PerEngine<Late>::TryGet(), &late) << "the outer engine's instance is found again";
        // The inner engine's instance has just logged its own destruction; dropping that leaves
        // the outer engine's events alone.
        g_events.clear();
    }
    // Plain "~Late" shows that an instance can no longer be looked up while its destructor runs.
    EXPECT_EQ(g_events, (std::vector<std::string>{"~Late", "Early still there", "~Early"}));
    EXPECT_EQ(PerEngine<Early>::TryGet(), nullptr);
    Engine fresh;
    EXPECT_EQ(PerEngine<Early>::Get().value, 0) << "a later engine starts from scratch";
}

TEST(EngineServiceTest, WorkPostedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    Engine engine;
    std::vector<int> ran;
    engine.RunFrames(1);
    std::thread poster([&] {
        engine.mainThread().Post([&] {
            ran.push_back(1);
            // Posted while the queue runs: waits for the frame after.
            engine.mainThread().Post([&] { ran.push_back(2); });
        });
    });
    // Joining first makes sure the work is queued before the next frame begins.
    poster.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs outside a frame";
    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // Further frames must not run finished work again.
    engine.RunFrames(3);
    EXPECT_EQ(ran.size(), 2u);
}

}  // namespace
}  // namespace lw
