/*
 * Pins down on which frame InvokeExtensions runs an action, how often it repeats it and what makes
 * it drop one. Many tests go through a table and give each row a new Engine, so the clock, the
 * frame count and the pending routines start afresh. An action is bound to an owner component, and
 * RunFrames then advances the engine at 60 frames to the second while local counters or lists
 * record the runs. Some forms run their action inside the call itself, so results are often read
 * once before a frame has passed and again afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "util/InvokeExtensions.h"

namespace lw {
namespace {

// Has no behaviour of its own and serves just to bind routines to a game object.
struct Owner : Component {};

// Runs a callback in its Update of one chosen frame: a call made in the middle of a frame, as game code
// makes it.
struct CallInUpdate : Component {
    uint64_t frame = 0;
    std::function<void()> call;
    void Update() override {
        // The check on call matters because invoking an empty std::function throws. The frame is
        // compared for equality, so the callback does not run again in later frames.
        if (Time::frameCount() == frame && call) call();
    }
};

// Each delay is tried between frames and from inside an Update, and has to land the same number of
// frames after the calling frame in both cases.
TEST(InvokeExtensionsTest, DelaysByFramesAndSecondsLandOnTheirFrame) {
    // The argument type selects the meaning: an int counts frames, while float and double count
    // seconds.
    enum class Unit { Frames, Float, Double };
    struct Case {
        const char* name;
        Unit unit;
        double amount;
        int offset;  // frames after the calling frame; 0 = before the call returned
    };
    // At 60 frames a second, 1 s is 60 frames and 0.1 s is 6. Zero or negative frames run the
    // action inside the call, whereas zero or negative seconds still wait for the next frame. The
    // float 0.1f is slightly above 0.1 and must not slip to a seventh frame.
    const Case cases[] = {
        {"0 frames", Unit::Frames, 0, 0},
        {"-2 frames", Unit::Frames, -2, 0},
        {"1 frame", Unit::Frames, 1, 1},
        {"3 frames", Unit::Frames, 3, 3},
        {"0.0 s", Unit::Float, 0, 1},
        {"-1 s", Unit::Float, -1, 1},
        {"1 s", Unit::Float, 1, 60},
        {"0.1 s as float", Unit::Float, 0.1, 6},
        {"0.5 s as double", Unit::Double, 0.5, 30},
    };
    for (const Case& c : cases) {
        for (bool fromUpdate : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (fromUpdate ? ", called in an Update" : ", called between frames"));
            Engine engine;
            auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
            std::vector<uint64_t> ranAt;
            bool ranInsideCall = false;
            uint64_t callFrame = 0;
            auto call = [&] {
                callFrame = Time::frameCount();
                // The action refers to ranAt, which lives outside this lambda, so it can run many
                // frames after the lambda has returned.
                auto action = [&] { ranAt.push_back(Time::frameCount()); };
                switch (c.unit) {
                    case Unit::Frames:
                        // The table stores each amount as a double, so the casts here and below
                        // are what pick the overload.
                        InvokeExtensions::Invoke(owner, static_cast<int>(c.amount), action);
                        break;
                    case Unit::Float:
                        InvokeExtensions::Invoke(owner, static_cast<float>(c.amount), action);
                        break;
                    case Unit::Double:
                        InvokeExtensions::Invoke(owner, c.amount, action);
                        break;
                }
                // Read straight after Invoke, so it is true only if the action ran before the call
                // returned.
                ranInsideCall = !ranAt.empty();
            };
            // Moves the engine to frame 1, so the calling frame is not 0 and the offsets are
            // measured from a real frame.
            engine.RunFrames(1);
            if (fromUpdate) {
                auto* caller = GameObject::Create("caller")->AddComponent<CallInUpdate>();
                // Frame 2 is the next one to run, so the caller's Update makes the call at the
                // start of the run below.
                caller->frame = 2;
                caller->call = call;
            } else {
                call();
            }
            engine.RunFrames(120);
            EXPECT_EQ(ranInsideCall, c.offset == 0);
            // Comparing the whole list checks the frame and also that there was just one run. A
            // call in frame 2 with 1 s gives the single entry 62.
            EXPECT_EQ(ranAt, (std::vector<uint64_t>{callFrame + c.offset}));
        }
    }
}

// Losing the owner's object, even for a moment, cancels what is pending, and activating the object
// again does not bring it back.
TEST(InvokeExtensionsTest, TheOwnerGoingAwayDropsTheActionForGood) {
    enum class What {
        DeactivateObject,
        DeactivateParent,
        ToggleInOneFrame,
        DestroyObject,
        DestroyNow,
        DestroyOwnerComponent,
        DisableOwnerComponent
    };
    struct Case {
        const char* name;
        What what;
        bool runs;
    };
    const Case cases[] = {
        {"object deactivated", What::DeactivateObject, false},
        {"parent deactivated", What::DeactivateParent, false},
        {"deactivated and activated in one frame", What::ToggleInOneFrame, false},
        {"object destroyed", What::DestroyObject, false},
        {"object destroyed at once", What::DestroyNow, false},
        {"owner component destroyed", What::DestroyOwnerComponent, false},
        // Only the object's state binds the action; a disabled component keeps its routines.
        {"owner component disabled", What::DisableOwnerComponent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject* parent = GameObject::Create("parent");
        GameObject* object = GameObject::Create("object", &parent->transform());
        auto* owner = object->AddComponent<Owner>();
        // Its object is left alone in every case, so its action has to run whatever happens to the
        // owner.
        auto* bystander = GameObject::Create("bystander")->AddComponent<Owner>();
        int bySeconds = 0, byFrames = 0, repeated = 0, bystanderRuns = 0;
        // The three routines are first due at frames 60, 40 and 30, so all are still pending when
        // the owner is changed after frame 10.
        InvokeExtensions::Invoke(owner, 1.0f, [&] { ++bySeconds; });
        InvokeExtensions::Invoke(owner, 40, [&] { ++byFrames; });
        InvokeExtensions::InvokeRepeating(owner, 0.5f, 0.5f, -1, [&] { ++repeated; });
        InvokeExtensions::Invoke(bystander, 1.0f, [&] { ++bystanderRuns; });

        engine.RunFrames(10);
        switch (c.what) {
            case What::DeactivateObject:
                object->SetActive(false);
                break;
            case What::DeactivateParent:
                parent->SetActive(false);
                break;
            case What::ToggleInOneFrame:
                // No frame passes between the two calls, so the routines have to be dropped by the
                // deactivation itself and not by a check made in a later frame.
                object->SetActive(false), object->SetActive(true);
                break;
            case What::DestroyObject:
                Destroy(object);
                break;
            case What::DestroyNow:
                DestroyImmediate(object);
                break;
            case What::DestroyOwnerComponent:
                Destroy(owner);
                break;
            case What::DisableOwnerComponent:
                owner->SetEnabled(false);
                break;
        }
        // Gives a deferred Destroy time to finish before the parent's children are walked.
        engine.RunFrames(10);
        object = nullptr;  // may be gone; the parent is not
        parent->SetActive(true);
        // Goes through the parent because the object pointer may no longer be valid. Activating
        // whatever is left gives a routine that was merely suspended the chance to show itself.
        for (Transform* child : parent->transform().children()) child->gameObject().SetActive(true);
        // With the 20 frames before, this makes 220 frames or 3.67 s. A surviving repeat runs at
        // 0.5, 1.0 and so on up to 3.5 s, seven times, which passes the check for more than 5.
        engine.RunFrames(200);

        EXPECT_EQ(bystanderRuns, 1);
        EXPECT_EQ(bySeconds, c.runs ? 1 : 0);
        EXPECT_EQ(byFrames, c.runs ? 1 : 0);
        if (c.runs)
            EXPECT_GT(repeated, 5);
        else
            EXPECT_EQ(repeated, 0);
    }
}

TEST(InvokeExtensionsTest, SecondsFollowTheTimeScaleAndFramesDoNot) {
    struct Case {
        float scale;
        bool byFrames;
        double amount;
        int notYet;  // frames after which it has not run
        int ranBy;   // frames after which it has run (0: never within 600 frames)
    };
    // At scale 2, 60 frames make 2 s of game time, and at 0.5 it takes 120 frames to make 1 s. At
    // 0 the clock stands still, so an action due after 2 s is not reached even in 600 frames.
    const Case cases[] = {
        {2, false, 2.0, 59, 60},  // double speed: two game seconds in one real second
        {0.5f, false, 1.0, 119, 120}, {0, false, 2.0, 600, 0},  // paused: never
        {0, false, 0.0, 0, 1},  // paused: no time needs to pass, so only the frame is waited
        {0, true, 3, 2, 3},     // frames are frames, paused or not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + (c.byFrames ? " frames " : " seconds ") +
                     std::to_string(c.amount));
        Engine engine;
        engine.time().timeScale = c.scale;
        auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
        int runs = 0;
        if (c.byFrames)
            InvokeExtensions::Invoke(owner, static_cast<int>(c.amount), [&] { ++runs; });
        else
            InvokeExtensions::Invoke(owner, static_cast<float>(c.amount), [&] { ++runs; });
        // Stops on the last frame before the action is due. The step below then covers the
        // difference, for instance 60 - 59 = 1 frame, which fixes the exact frame.
        engine.RunFrames(c.notYet);
        EXPECT_EQ(runs, 0);
        if (c.ranBy > 0) {
            engine.RunFrames(c.ranBy - c.notYet);
            EXPECT_EQ(runs, 1);
        }
    }
}

// The delay sets the first run, repeatAfter the gap between runs and loops the total number of
// runs, the first one included.
TEST(InvokeExtensionsTest, RepeatingRunsAtItsTimesAndLoopCount) {
    struct Case {
        float delay, repeatAfter;
        int loops;
        std::vector<double> times;  // game time of every run; 0 = inside the call
    };
    const Case cases[] = {
        {0.5f, 1, 3, {0.5, 1.5, 2.5}},
        {0, 1, 3, {0, 1, 2}},  // no delay: the first run is inside the call
        {-1, 0.5f, 2, {0, 0.5}},
        {2, 1, 1, {2}},
        {0.5f, 1, 0, {}},                                         // no loops, no run
        {0.5f, 1, -2, {}},                                        // only -1 means endless
        {0.25f, 0, 3, {0.25, 0.25 + 1 / 60.0, 0.25 + 2 / 60.0}},  // a zero repeat waits one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " repeat " + std::to_string(c.repeatAfter) +
                     " loops " + std::to_string(c.loops));
        Engine engine;
        auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
        std::vector<double> times;
        InvokeExtensions::InvokeRepeating(owner, c.delay, c.repeatAfter, c.loops,
                                          [&] { times.push_back(Time::time()); });
        // Taken before a frame has run, so an entry can only come from the call itself.
        const bool firstInsideCall = !times.empty();
        // 600 frames are 10 s, well past the last expected run at 2.5 s, so a run too many would
        // show in the count.
        engine.RunFrames(600);
        EXPECT_EQ(firstInsideCall, !c.times.empty() && c.times[0] == 0);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // size of one.
        ASSERT_EQ(times.size(), c.times.size());
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], c.times[i], 1e-9) << "run " << i;
    }
}

TEST(InvokeExtensionsTest, EndlessRepeatRunsNowAndEverySecondUntilTheOwnerIsDestroyed) {
    Engine engine;
    GameObject* object = GameObject::Create("owner");
    auto* owner = object->AddComponent<Owner>();
    std::vector<double> times;
    RoutineHandle handle =
        InvokeExtensions::InvokeRepeating(owner, 0, 1, -1, [&] { times.push_back(Time::time()); });
    // With a delay of 0 the first run comes at time 0, before a frame has passed.
    EXPECT_EQ(times, (std::vector<double>{0}));
    engine.RunFrames(200);  // 3.33 s
    EXPECT_TRUE(engine.routines().IsRunning(handle));
    Destroy(object);
    // Another 10 s would add ten runs if the routine outlived its owner. The list stays at four,
    // for 0, 1, 2 and 3 s.
    engine.RunFrames(600);
    ASSERT_EQ(times.size(), 4u);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], static_cast<double>(i), 1e-9);
    EXPECT_FALSE(engine.routines().IsRunning(handle));
}

// This overload takes a time and no loop count. It runs the action in each frame until that much
// game time has passed.
TEST(InvokeExtensionsTest, EveryFrameFormRunsFromTheNextFrameUntilItsTimeIsReached) {
    struct Case {
        float time;
        float scale;
        int runs;  // within 100 frames
    };
    // 0.5 s is 30 frames at scale 1 and 15 at scale 2. A time of zero or less gives no run, and at
    // scale 0 the end is not reached, so the count equals the 100 frames stepped.
    const Case cases[] = {
        {0.5f, 1, 30}, {0.5f, 2, 15}, {1.0f / 60, 1, 1}, {1.0f, 1, 60},
        {0.0f, 1, 0},  {-1.0f, 1, 0}, {0.5f, 0, 100},  // paused: no game time passes, so it goes on every
                                                       // frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time) + " scale " + std::to_string(c.scale));
        Engine engine;
        engine.time().timeScale = c.scale;
        auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
        engine.RunFrames(1);
        std::vector<uint64_t> frames;
        InvokeExtensions::InvokeRepeating(owner, c.time, [&] { frames.push_back(Time::frameCount()); });
        EXPECT_TRUE(frames.empty());
        engine.RunFrames(100);
        ASSERT_EQ(static_cast<int>(frames.size()), c.runs);
        // The call is made in frame 1, so the runs fill frames 2, 3 and onwards without a gap.
        // Thirty runs end at frame 31.
        for (int i = 0; i < c.runs; ++i) EXPECT_EQ(frames[i], 2u + i);
    }
}

// The three throws come from inside the call, from a delayed action and from a repeat. Each is
// logged and ends its own routine, while the later action still runs.
TEST(InvokeExtensionsTest, AThrowingActionEndsOnlyItsOwnRoutine) {
    Engine engine;
    LogCapture log;
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int repeats = 0, later = 0;
    EXPECT_NO_THROW(InvokeExtensions::Invoke(owner, 0, [] { throw std::runtime_error("now"); }));
    InvokeExtensions::Invoke(owner, 1, [] { throw std::runtime_error("next frame"); });
    // The endless repeat is due every 0.1 s, or about 20 times in the 2 s that follow. It stays at
    // 2 because the throw in the second run ends it.
    InvokeExtensions::InvokeRepeating(owner, 0.1f, 0.1f, -1, [&] {
        if (++repeats == 2) throw std::runtime_error("second repeat");
    });
    InvokeExtensions::Invoke(owner, 1.0f, [&] { ++later; });
    engine.RunFrames(120);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(log.Count("exception"), 3);
    EXPECT_TRUE(log.Contains("second repeat"));
}

TEST(InvokeExtensionsTest, ANullOwnerRunsNothing) {
    Engine engine;
    int runs = 0;
    auto action = [&] { ++runs; };
    // For a valid owner, 0 frames would run the action inside the call, so the final count of 0
    // covers that immediate path as well as the delayed ones. Each call returns a handle that
    // tests false.
    EXPECT_FALSE(InvokeExtensions::Invoke(nullptr, 0, action));
    EXPECT_FALSE(InvokeExtensions::Invoke(nullptr, 0.0f, action));
    EXPECT_FALSE(InvokeExtensions::InvokeRepeating(nullptr, 0, 1, 3, action));
    EXPECT_FALSE(InvokeExtensions::InvokeRepeating(nullptr, 1.0f, action));
    engine.RunFrames(120);
    EXPECT_EQ(runs, 0);
}

TEST(InvokeExtensionsTest, TheHandleTracksThePendingAction) {
    Engine engine;
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    RoutineHandle pending = InvokeExtensions::Invoke(owner, 2, [] {});
    EXPECT_TRUE(engine.routines().IsRunning(pending));
    engine.RunFrames(2);
    EXPECT_FALSE(engine.routines().IsRunning(pending));
    // The action fails the test if it is ever reached. The 60 frames below pass its due time of
    // 0.5 s, so stopping it must really have removed it.
    RoutineHandle stopped = InvokeExtensions::Invoke(owner, 0.5f, [] { FAIL() << "stopped action ran"; });
    EXPECT_TRUE(engine.routines().Stop(stopped));
    engine.RunFrames(60);
}

}  // namespace
}  // namespace lw
