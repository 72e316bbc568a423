/*
 * Checks when component-owned coroutines run, wait and end, by playing exact numbers of engine
 * frames and looking at what the coroutines wrote. They report through references to locals of the
 * test, so those locals must still exist whenever a routine resumes. Start runs a routine up to
 * its first wait, and RunFrames resumes it once that wait is over. Expected counts therefore
 * include the step made inside Start as well as those made by frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace lw {
namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() { host = GameObject::Create("host")->AddComponent<Host>(); }
    RoutineScheduler& routines() { return engine.routines(); }
    Engine engine;
    Host* host = nullptr;
};

// Pushes before it waits, so the last co_await adds no entry: with 3 steps started in frame 1 it
// records 1, 2 and 3, and frame 4 only ends the loop.
Routine Record(std::vector<uint64_t>& frames, int steps) {
    for (int i = 0; i < steps; ++i) {
        frames.push_back(Time::frameCount());
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    std::vector<uint64_t> frames;
    engine.RunFrames(1);  // frame 1
    routines().Start(Record(frames, 3), host);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1}));
    engine.RunFrames(3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

Routine WaitThen(double seconds, std::vector<double>& at) {
    co_await WaitSeconds{seconds};
    at.push_back(Time::time());
}

TEST_F(RoutineTest, SecondsFollowGameTimeAndTheTimeScale) {
    struct Case {
        float scale;
        double wait;
        int frames;
        bool ran;
    };
    // A frame advances game time by 1/60 s times the scale. At scale 1, 59 frames make about 0.98
    // s, short of 1.0; at scale 2, 60 frames make 2.0 s. At scale 0 no game time passes, so even
    // 600 frames do not end a 0.5 s wait.
    for (Case c : {Case{1, 1.0, 59, false}, Case{1, 1.0, 60, true}, Case{2, 2.0, 60, true},
                   Case{2, 2.0, 59, false}, Case{0, 0.5, 600, false}}) {
        Engine e;
        auto* h = GameObject::Create("h")->AddComponent<Host>();
        e.time().timeScale = c.scale;
        std::vector<double> at;
        e.routines().Start(WaitThen(c.wait, at), h);
        e.RunFrames(c.frames);
        EXPECT_EQ(!at.empty(), c.ran) << "scale " << c.scale << " wait " << c.wait << " frames " << c.frames;
    }
}

TEST_F(RoutineTest, ZeroSecondWaitEndsInALaterFrame) {
    std::vector<double> at;
    routines().Start(WaitThen(0.0, at), host);
    EXPECT_TRUE(at.empty());
    engine.RunFrames(1);
    EXPECT_EQ(at.size(), 1u);
}

Routine RealWait(double s, bool& done) {
    co_await WaitRealSeconds{s};
    done = true;
}

TEST_F(RoutineTest, RealSecondsIgnoreThePause) {
    bool done = false;
    engine.time().timeScale = 0;
    routines().Start(RealWait(0.5, done), host);
    engine.RunFrames(30);
    EXPECT_TRUE(done);
}

// Counts before it waits, so steps is 1 after Start and grows by one per frame while the routine
// lives.
Routine Forever(int& steps) {
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, DeactivatedOwnerEndsTheRoutineForGood) {
    int steps = 0;
    routines().Start(Forever(steps), host);
    engine.RunFrames(2);
    EXPECT_EQ(steps, 3);
    host->gameObject().SetActive(false);
    engine.RunFrames(2);
    host->gameObject().SetActive(true);  // coming back does not bring it back
    engine.RunFrames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(routines().runningCount(), 0);
}

TEST_F(RoutineTest, DestroyedOwnerAndNullOwner) {
    int steps = 0;
    routines().Start(Forever(steps), host);
    // Destroy takes effect late: Start gives step 1 and the first of the three frames still gives
    // step 2.
    Destroy(&host->gameObject());
    engine.RunFrames(3);
    EXPECT_EQ(steps, 2) << "it ran in the frame of the Destroy, then stopped";
    int none = 0;
    // Forever(none) is called before Start can reject the null owner, so none staying 0 shows that
    // calling a routine function runs nothing of its body.
    EXPECT_FALSE(routines().Start(Forever(none), static_cast<Component*>(nullptr)));
    EXPECT_EQ(none, 0);
}

TEST_F(RoutineTest, StopByTagAndHandle) {
    int a = 0, b = 0, c = 0;
    routines().Start(Forever(a), host, "blink");
    routines().Start(Forever(b), host, "blink");
    RoutineHandle hc = routines().Start(Forever(c), host, "walk");
    // Returns how many routines it ended. Both had already taken their step inside Start, hence a
    // and b stay at 1 while c reaches 1 + 2.
    EXPECT_EQ(routines().StopByTag("blink"), 2);
    engine.RunFrames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 3);
    EXPECT_TRUE(routines().Stop(hc));
    EXPECT_FALSE(routines().IsRunning(hc));
    EXPECT_FALSE(routines().Stop(hc));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await NextFrame{};
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent after child");
    co_await WaitFrames{2};
    log.push_back("parent end");
}

// Frame 1 ends the child and continues the parent in that same frame, giving four entries.
// WaitFrames{2} then lets frame 2 pass and resumes in frame 3.
TEST_F(RoutineTest, AwaitingAChildRoutineAndFrameCounts) {
    std::vector<std::string> log;
    routines().Start(Parent(log), host);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    engine.RunFrames(1);
    EXPECT_EQ(log.back(), "parent after child");
    engine.RunFrames(1);
    EXPECT_EQ(log.size(), 4u);
    engine.RunFrames(1);
    EXPECT_EQ(log.back(), "parent end");
}

Routine WaitForIt(std::function<void(std::function<void()>)> call, bool& resumed) {
    co_await WaitForCallback<>(call);
    resumed = true;
}

Routine WaitForValue(std::function<void(std::function<void(int)>)> call, int& got) {
    got = co_await WaitForCallback<int>(call);
}

TEST_F(RoutineTest, WaitForCallbackPlainAndWithResult) {
    std::function<void()> complete;
    bool resumed = false;
    // The awaiter hands its completion function to the lambda, which stores it so that the test
    // can choose when to complete.
    routines().Start(WaitForIt([&](std::function<void()> done) { complete = done; }, resumed), host);
    engine.RunFrames(3);
    EXPECT_FALSE(resumed);
    complete();
    EXPECT_FALSE(resumed) << "resumes at the next check, not inside the callback";
    engine.RunFrames(1);
    EXPECT_TRUE(resumed);

    bool inline_ = false;
    routines().Start(WaitForIt([](std::function<void()> done) { done(); }, inline_), host);
    EXPECT_TRUE(inline_) << "completed during the call: the first check passes at once";

    std::function<void(int)> give;
    int got = 0;
    routines().Start(WaitForValue([&](std::function<void(int)> done) { give = done; }, got), host);
    // Delivered between frames; the value is kept until the next check, where co_await returns it.
    give(42);
    engine.RunFrames(1);
    EXPECT_EQ(got, 42);
}

Routine Throws() {
    // Suspends first, so the throw happens in a later frame and not inside Start.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutine) {
    LogCapture logs;
    int steps = 0;
    routines().Start(Throws(), host);
    routines().Start(Forever(steps), host);
    engine.RunFrames(3);
    EXPECT_TRUE(logs.Contains("boom"));
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(routines().runningCount(), 1);
}

Routine Until(bool& flag, bool& done) {
    co_await WaitUntil{[&] { return flag; }};
    done = true;
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame) {
    bool flag = false, done = false;
    routines().Start(Until(flag, done), host);
    engine.RunFrames(5);
    EXPECT_FALSE(done);
    flag = true;
    engine.RunFrames(1);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace lw
