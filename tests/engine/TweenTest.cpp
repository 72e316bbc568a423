/*
 * Drives tweens through engine frames and checks the values they write and the order of their
 * callbacks. A Tweens call returns a handle, chained setters configure the tween behind it, and
 * Tick or RunFrames then steps it, with control calls such as Pause, Goto and Kill made in
 * between. Many tests tick by a quarter second, which is exact in binary, so loop ends and delays
 * fall exactly on a frame. The fixture supplies the engine, one float to animate and an event log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "support/EventLog.h"

namespace lw {
namespace {

using ::testing::ElementsAre;

constexpr float kEps = 1e-4f;

class TweenTest : public ::testing::Test {
protected:
    // A float that tweens write, with a getter and setter pair as game code would pass them.
    Tween TweenValue(float to, float duration) {
        // The closures hold the fixture's address, so the tween reads its start from value when it
        // starts rather than when it is created.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
    // Adds a log line for four stages of a tween's life and returns the same handle for further
    // chaining. The name is copied into each closure because the caller's string may be a
    // temporary. A later OnComplete on the handle replaces the one set here.
    Tween Logged(Tween t, const std::string& name) {
        return t.OnStart([this, name] { log.Add(name + ".start"); })
            .OnStepComplete([this, name] { log.Add(name + ".step"); })
            .OnComplete([this, name] { log.Add(name + ".complete"); })
            .OnKill([this, name] { log.Add(name + ".kill"); });
    }
    void Expect(Vector3 actual, Vector3 expected, float eps = kEps) {
        EXPECT_NEAR(actual.x, expected.x, eps);
        EXPECT_NEAR(actual.y, expected.y, eps);
        EXPECT_NEAR(actual.z, expected.z, eps);
    }

    Engine engine;
    float value = 0;
    test::EventLog log;
};

// ---- eases --------------------------------------------------------------------------------------------

TEST(EaseTest, StandardCurvesAtSamplePoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The Out curves mirror the In curves as 1 - In(1 - t): InBack gives -0.0877 at the middle, so
    // OutBack gives 1.0877. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. Back and elastic curves
    // leave the range 0 to 1 on purpose, so results must not be clamped.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},      {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.1339746f},     {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},  {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InBounce, 0.5f, 0.234375f},    {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsProgress) {
    // Relies on the enumerators counting up from zero without gaps to kCount, so a new ease placed
    // before kCount is covered without a change here.
    for (int i = 0; i < static_cast<int>(Ease::kCount); ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(ease)));
        // Exact comparison, because curves built from powers or sines can miss 0 and 1 by a
        // rounding error, and a tween would then start or stop slightly off.
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        Ease parsed{};
        ASSERT_TRUE(TryParseEase(EaseName(ease), parsed));
        EXPECT_EQ(parsed, ease);
    }
    // Names are matched with their case, and a failed parse leaves the output variable alone, so a
    // caller can preset a default.
    Ease untouched = Ease::InBack;
    EXPECT_FALSE(TryParseEase("outquad", untouched));
    EXPECT_EQ(untouched, Ease::InBack);
}

// ---- timing -------------------------------------------------------------------------------------------

TEST_F(TweenTest, ValueAtFixedStepsFollowsTheEase) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad}) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        value = 0;
        GameObject* go = GameObject::Create("mover");
        Tween custom = TweenValue(8, 1).SetEase(ease);
        Tween move = Tweens::Move(go->transform(), {4, -8, 2}, 1).SetEase(ease);
        // Three steps are sampled on the way and the fourth is left for the end, where the tween
        // has to be gone. Both tweens start from zero, so the expected value is just the end value
        // times the eased progress.
        for (float at : {0.25f, 0.5f, 0.75f}) {
            engine.Tick(0.25);
            EXPECT_NEAR(value, 8 * Evaluate(ease, at), kEps) << "at " << at;
            Expect(go->transform().position(), Vector3{4, -8, 2} * Evaluate(ease, at));
            EXPECT_TRUE(custom.IsPlaying());
        }
        engine.Tick(0.25);
        EXPECT_EQ(value, 8.0f) << "the end value is exact";
        EXPECT_EQ(go->transform().position(), (Vector3{4, -8, 2}));
        EXPECT_FALSE(custom.IsActive()) << "a completed tween is gone";
        EXPECT_FALSE(move.IsActive());
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // The handle is dropped at once, yet the tween runs on: its life does not hang on the handle.
    // At a quarter of the time OutQuad gives 1 - 0.75 * 0.75 = 0.4375.
    TweenValue(1, 1);
    engine.Tick(0.25);
    EXPECT_NEAR(value, 0.4375f, kEps);
}

TEST_F(TweenTest, ZeroDurationEndsInTheFirstFrame) {
    Tween t = Logged(TweenValue(3, 0), "t");
    engine.Tick(Time::kFixedStep);
    EXPECT_EQ(value, 3.0f);
    EXPECT_FALSE(t.IsActive());
    // Even with no time to spend, the tween passes through the stages in the usual order, so code
    // waiting for a callback is not skipped.
    EXPECT_THAT(log.events, ElementsAre("t.start", "t.step", "t.complete", "t.kill"));
}

TEST_F(TweenTest, CallbacksRunInOrderWithinOneFrame) {
    int updates = 0;
    Logged(TweenValue(1, 0.5f), "t").OnUpdate([&] { ++updates; });
    engine.Tick(0.25);
    EXPECT_THAT(log.events, ElementsAre("t.start"));
    engine.Tick(0.25);
    EXPECT_THAT(log.events, ElementsAre("t.start", "t.step", "t.complete", "t.kill"));
    // The update callback also runs in the frame that completes the tween, so two frames give two
    // updates.
    EXPECT_EQ(updates, 2);
}

// ---- loops --------------------------------------------------------------------------------------------

TEST_F(TweenTest, LoopTypesAndCounts) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<float> values;  // after each quarter second of a 0.5 s tween from 0 to 10
    };
    // A tick that lands on a loop boundary shows the start of the next loop: Restart reads 0
    // there, not 10. The last loop instead stays at its end. Yoyo therefore ends at 0 after an
    // even number of loops and at 10 after an odd number, and Incremental adds 10 per loop, up to
    // 30.
    const Case cases[] = {
        {"restart", LoopType::Restart, 2, {5, 0, 5, 10}},
        {"yoyo", LoopType::Yoyo, 2, {5, 10, 5, 0}},
        {"yoyo odd", LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}},
        {"incremental", LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        int steps = 0, completes = 0;
        Tween t = TweenValue(10, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        for (size_t i = 0; i < c.values.size(); ++i) {
            // Checked before each tick, so a tween that ended a loop too early would be caught
            // here and not just by its value.
            EXPECT_TRUE(t.IsActive()) << "before step " << i;
            engine.Tick(0.25);
            EXPECT_NEAR(value, c.values[i], kEps) << "after step " << i;
        }
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    int steps = 0;
    Tween t = TweenValue(10, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
        ++steps;
    });
    // 10.25 s hold 20 loops of 0.5 s and half of another. Twenty turns leave the yoyo running
    // forwards, so the value is 5 and completing it leads to 10.
    engine.RunFrames(41, 0.25);  // 10.25 s
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_NEAR(value, 5, kEps);
    EXPECT_TRUE(std::isinf(t.Duration()));
    t.Complete();
    EXPECT_NEAR(value, 10, kEps) << "an endless tween completes at the end of its current loop";
    EXPECT_FALSE(t.IsActive());
}

// ---- relative, delay, from, speed ---------------------------------------------------------------------

TEST_F(TweenTest, RelativeEndIsTakenFromWhereTheTweenStartsAfterItsDelay) {
    GameObject* go = GameObject::Create("mover");
    go->transform().SetPosition({1, 1, 0});
    // The first tick uses up the delay exactly. The start is then read as {5, 5, 0}, so the end
    // becomes {6, 7, 0}; had it been fixed at creation it would have been {2, 3, 0}.
    Tweens::Move(go->transform(), {1, 2, 0}, 0.5f).SetRelative().SetDelay(0.25f).SetEase(Ease::Linear);
    go->transform().SetPosition({5, 5, 0});  // moved before the tween starts
    engine.Tick(0.25);
    Expect(go->transform().position(), {5, 5, 0});
    engine.Tick(0.25);
    Expect(go->transform().position(), {5.5f, 6, 0});
    engine.Tick(0.25);
    Expect(go->transform().position(), {6, 7, 0});
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStart) {
    value = 2;
    Tween t = Logged(TweenValue(10, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear), "t");
    engine.Tick(0.25);
    EXPECT_EQ(value, 2.0f);
    EXPECT_TRUE(log.events.empty());
    // This tick brings the delay to its end with no time left over. The tween starts, but its
    // progress is still zero, so the value stays at 2. The next tick reaches the middle, 2 + 8 / 2
    // = 6.
    engine.Tick(0.25);
    EXPECT_THAT(log.events, ElementsAre("t.start"));
    EXPECT_EQ(value, 2.0f);
    engine.Tick(0.25);
    EXPECT_NEAR(value, 6, kEps);
    EXPECT_NEAR(t.Elapsed(), 0.25f, kEps) << "elapsed time leaves the delay out";
    engine.Tick(0.25);
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAtOnceAndReturns) {
    GameObject* go = GameObject::Create("mover");
    go->transform().SetPosition({1, 2, 3});
    // From swaps the ends: the given 9 becomes the start and the current 1 the end. The jump
    // happens inside the call, before any frame, so the object is not drawn at its old place
    // first.
    Tweens::MoveX(go->transform(), 9, 0.5f).From().SetEase(Ease::Linear);
    Expect(go->transform().position(), {9, 2, 3});
    engine.Tick(0.25);
    Expect(go->transform().position(), {5, 2, 3});
    engine.Tick(0.25);
    Expect(go->transform().position(), {1, 2, 3});

    // Relative: from an offset of the current value.
    Tweens::MoveY(go->transform(), -2, 0.5f).From(true).SetEase(Ease::Linear);
    // The offset is added to the current y, 2 - 2 = 0, and the tween then runs back to 2.
    Expect(go->transform().position(), {1, 0, 3});
    engine.RunFrames(2, 0.25);
    Expect(go->transform().position(), {1, 2, 3});
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
    GameObject* go = GameObject::Create("mover");
    // Here the third argument is a speed in units per second. The distance is 10, the length of
    // {6, 8, 0}, so the duration comes to 10 / 20 = 0.5 s.
    Tween t = Tweens::Move(go->transform(), {6, 8, 0}, 20).SetSpeedBased().SetEase(Ease::Linear);
    engine.Tick(0.25);
    Expect(go->transform().position(), {3, 4, 0});
    EXPECT_NEAR(t.Duration(), 0.5f, kEps);
    engine.Tick(0.25);
    EXPECT_FALSE(t.IsActive());
    Expect(go->transform().position(), {6, 8, 0});
}

// ---- control ------------------------------------------------------------------------------------------

TEST_F(TweenTest, KillKeepsTheValueCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        bool kill, complete;
        float value;
        std::vector<std::string> events;
    };
    // Killing leaves the value where the first quarter put it, 2.5, and skips the step and
    // complete callbacks. Kill(true) and Complete both finish the tween first, then end it with
    // the same kill callback.
    const std::vector<Case> cases = {
        {"kill", true, false, 2.5f, {"t.start", "t.kill"}},
        {"kill and complete", true, true, 10, {"t.start", "t.step", "t.complete", "t.kill"}},
        {"complete", false, true, 10, {"t.start", "t.step", "t.complete", "t.kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        log.Clear();
        Tween t = Logged(TweenValue(10, 1).SetEase(Ease::Linear), "t");
        engine.Tick(0.25);
        if (c.kill)
            t.Kill(c.complete);
        else
            t.Complete();
        EXPECT_FALSE(t.IsActive());
        // The frames after the end show that nothing writes the value or logs an event any more.
        engine.RunFrames(4, 0.25);
        EXPECT_NEAR(value, c.value, kEps);
        EXPECT_EQ(log.events, c.events);
    }
}

TEST_F(TweenTest, PausePlayGotoAndRestart) {
    value = 0;
    // Without auto kill the tween stays in its slot after completing, so the handle can still
    // query and restart it at the end of this test.
    Tween t = TweenValue(10, 1).SetEase(Ease::Linear).SetAutoKill(false);
    engine.Tick(0.25);
    t.Pause();
    engine.RunFrames(2, 0.25);
    EXPECT_NEAR(value, 2.5f, kEps);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    engine.Tick(0.25);
    EXPECT_NEAR(value, 5, kEps);

    // The argument is a time in seconds, so 0.75 of a 1 s tween shows 7.5. By default the tween
    // stops there; passing true lets it play on from the new place.
    t.Goto(0.75f);
    EXPECT_NEAR(value, 7.5f, kEps) << "Goto shows the value at once";
    engine.Tick(0.25);
    EXPECT_NEAR(value, 7.5f, kEps) << "and leaves the tween paused";
    t.Goto(0.25f, true);
    engine.Tick(0.25);
    EXPECT_NEAR(value, 5, kEps) << "backwards, then playing on";

    // Half a second is left, so the tween completes in the second of these frames and the third
    // finds it finished.
    engine.RunFrames(3, 0.25);
    EXPECT_TRUE(t.IsComplete()) << "kept after completing";
    EXPECT_TRUE(t.IsActive());
    // A restart rewinds the value at once and plays again, even though the tween had already
    // completed.
    t.Restart();
    EXPECT_NEAR(value, 0, kEps);
    engine.Tick(0.25);
    EXPECT_NEAR(value, 2.5f, kEps);
}

TEST_F(TweenTest, TimeScaleAndUnscaledTime) {
    struct Case {
        bool ignoreTimeScale;
        float timeScale, value;
    };
    // The 0.25 s frame is multiplied by the time scale unless the tween ignores it: scale 2 gives
    // 0.5 s and a value of 5, while ignoring the scale gives 2.5 even when game time stands still.
    const Case cases[] = {
        {false, 1, 2.5f}, {false, 0, 0}, {false, 2, 5}, {true, 0, 2.5f}, {true, 2, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ignore " + std::to_string(c.ignoreTimeScale) + " scale " + std::to_string(c.timeScale));
        value = 0;
        engine.time().timeScale = c.timeScale;
        Tween t = TweenValue(10, 1).SetEase(Ease::Linear).SetUpdate(c.ignoreTimeScale);
        engine.Tick(0.25);
        EXPECT_NEAR(value, c.value, kEps);
        // The tween has time left and would go on writing value during the next case.
        t.Kill();
    }
}

TEST_F(TweenTest, HandleOfAFinishedTweenIsHarmless) {
    Tween old = TweenValue(1, 0.25f);
    engine.Tick(0.25);
    ASSERT_FALSE(old.IsActive());
    engine.Tick(0.25);  // its slot is free again now

    float other = 0;
    Tween fresh =
        Tweens::To([&] { return other; }, [&](float v) { other = v; }, 4.0f, 0.5f).SetEase(Ease::Linear);
    // The new tween may sit in the slot the old one used, so handles must tell apart successive
    // tweens in one slot.
    EXPECT_FALSE(old == fresh);
    old.Kill();
    old.Pause();
    old.Complete();
    old.Restart();
    old.Goto(0.1f);
    // Setters on a dead handle still return something to chain on, so game code needs no check
    // between calls.
    old.SetEase(Ease::InBack).SetLoops(3).OnComplete([] {
        FAIL() << "a dead handle must not reach a new tween";
    });
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    // A negative duration marks a handle without a tween, since a real duration can be zero.
    EXPECT_LT(old.Duration(), 0);
    engine.Tick(0.25);
    // Half of 4 after half the time: none of the calls on the old handle paused, moved or ended
    // the new tween.
    EXPECT_NEAR(other, 2, kEps);
    engine.Tick(0.25);
    EXPECT_EQ(other, 4.0f);
    // A default handle refers to no tween and accepts the same calls.
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillTheirTweenAndStartOthers) {
    GameObject* go = GameObject::Create("mover");
    Tween self;
    // The callback reads self when it runs, not when it is made, so it sees the handle assigned by
    // this statement. Killing from inside a tween's own update means the step code must cope with
    // its tween ending under it.
    self = Logged(TweenValue(10, 1), "self").OnUpdate([&] { self.Kill(); });
    // This OnComplete takes the place of the one from Logged, so it logs the same text itself to
    // keep the event list complete.
    Logged(Tweens::MoveX(go->transform(), 1, 0.25f), "first").OnComplete([&] {
        log.Add("first.complete");
        Tweens::MoveX(go->transform(), 3, 0.25f).SetEase(Ease::Linear);
    });
    engine.Tick(0.25);
    // The kill callback runs inside the update, before the next tween is stepped, and the killed
    // tween logs neither a step nor a completion.
    EXPECT_THAT(log.events, ElementsAre("self.start", "self.kill", "first.start", "first.step",
                                        "first.complete", "first.kill"));
    EXPECT_EQ(go->transform().position().x, 1.0f) << "a tween made in a callback starts next frame";
    // The second move reads its start in this frame, at x = 1, and is half done after 0.125 s, so
    // x is (1 + 3) / 2 = 2.
    engine.Tick(0.125);
    EXPECT_NEAR(go->transform().position().x, 2, kEps);
}

// ---- binding to a target ------------------------------------------------------------------------------

TEST_F(TweenTest, DiesWithItsTargetAndFreezesTheValue) {
    struct Case {
        const char* name;
        bool immediate, shortcut;
    };
    const Case cases[] = {{"Destroy, SetTarget", false, false},
                          {"DestroyImmediate, SetTarget", true, false},
                          {"Destroy, shortcut", false, true},
                          {"DestroyImmediate, shortcut", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        value = 0;
        GameObject* go = GameObject::Create("target");
        // MoveX binds its tween to the object by itself. A tween made from a getter and setter
        // knows no object and has to be given one with SetTarget.
        Tween t = c.shortcut ? Tweens::MoveX(go->transform(), 10, 1) : TweenValue(10, 1).SetTarget(go);
        t.OnKill([&] { log.Add("kill"); }).OnComplete([&] { log.Add("complete"); }).SetEase(Ease::Linear);
        engine.Tick(0.25);
        if (c.immediate)
            DestroyImmediate(go);
        else
            Destroy(go);
        // Taken straight after the destroy and compared three frames later, so a last write during
        // the delayed Destroy would show. The shortcut rows do not write value; for them the log,
        // with a kill and no completion, tells the result.
        const float frozen = value;
        engine.RunFrames(3, 0.25);
        EXPECT_FALSE(t.IsActive());
        EXPECT_THAT(log.events, ElementsAre("kill"));
        EXPECT_EQ(value, frozen);
    }
}

TEST_F(TweenTest, LinkBehaviourOnDeactivation) {
    struct Case {
        LinkBehaviour behaviour;
        bool aliveAfter;
        float valueAfter;  // 0.25 s before deactivation, 0.25 s inactive, 0.25 s active again
    };
    // KillOnDestroy takes no notice of deactivation and runs for 0.75 s, giving 7.5. KillOnDisable
    // stays at the 2.5 reached before it. PauseOnDisable skips the inactive quarter and resumes,
    // giving 5.
    const Case cases[] = {
        {LinkBehaviour::KillOnDestroy, true, 7.5f},
        {LinkBehaviour::KillOnDisable, false, 2.5f},
        {LinkBehaviour::PauseOnDisable, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        value = 0;
        GameObject* go = GameObject::Create("link");
        Tween t = TweenValue(10, 1).SetEase(Ease::Linear).SetLink(go, c.behaviour);
        engine.Tick(0.25);
        go->SetActive(false);
        engine.Tick(0.25);
        go->SetActive(true);
        engine.Tick(0.25);
        EXPECT_EQ(t.IsActive(), c.aliveAfter);
        EXPECT_NEAR(value, c.valueAfter, kEps);
        t.Kill();
    }
}

TEST_F(TweenTest, KillTweensOfATargetAndById) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Tween moveA = Tweens::MoveX(a->transform(), 5, 1);
    Tween scaleA = Tweens::Scale(a->transform(), 2, 1);
    Tween moveB = Tweens::MoveX(b->transform(), 5, 1);
    // This tween has no target, so killing by object passes it by and the id is the way to reach
    // it.
    Tween named = TweenValue(10, 1).SetId("fade");
    engine.Tick(0.25);
    EXPECT_TRUE(TweenManager::Get().IsTweening(a));
    EXPECT_EQ(Tweens::KillTweensOf(a), 2) << "the object's own tweens include its transform's";
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    EXPECT_FALSE(TweenManager::Get().IsTweening(a));

    // The transform works as a key just as its object does. With true the tween is completed
    // first, so x lands exactly on 5 although a quarter of the time has passed.
    EXPECT_EQ(Tweens::KillTweensOf(&b->transform(), true), 1);
    EXPECT_EQ(b->transform().position().x, 5.0f) << "completed before it was killed";
    EXPECT_EQ(Tweens::KillById("nothing"), 0);
    EXPECT_EQ(Tweens::KillById("fade", true), 1);
    EXPECT_FALSE(named.IsActive());
    EXPECT_EQ(value, 10.0f);
    // The count drops as soon as the tweens are killed, without waiting for a frame to clean up
    // their slots.
    EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

// ---- shortcuts ----------------------------------------------------------------------------------------

TEST_F(TweenTest, RotationsTakeTheShortWayOrTurnByExactlyTheOffset) {
    GameObject* go = GameObject::Create("turner");
    go->transform().SetEulerAngles({0, 350, 0});
    Tweens::Rotate(go->transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
    // Half the time covers half of the short 20 degree turn, 350 + 10 = 360, which is the identity
    // rotation.
    engine.RunFrames(2, 0.25);
    EXPECT_LT(Quaternion::Angle(go->transform().rotation(), Quaternion::Identity()), 0.05f)
        << "350 to 10 degrees passes through 0, not 180";

    // The first rotation is only half done and would otherwise go on writing the same property as
    // the next one.
    Tweens::KillTweensOf(go);
    go->transform().SetRotation(Quaternion::Identity());
    // A relative turn keeps its full size instead of being cut down to the short way: a quarter of
    // 540 is 135 degrees, and the whole turn ends facing 180.
    Tweens::LocalRotate(go->transform(), {0, 0, 540}, 1).SetRelative().SetEase(Ease::Linear);
    engine.Tick(0.25);  // 135 degrees
    EXPECT_LT(Quaternion::Angle(go->transform().localRotation(), Quaternion::Euler(0, 0, 135)), 0.05f);
    engine.RunFrames(3, 0.25);  // 540 degrees
    EXPECT_LT(Quaternion::Angle(go->transform().localRotation(), Quaternion::Euler(0, 0, 180)), 0.05f);

    Tweens::KillTweensOf(go);
    Quaternion to = Quaternion::Euler(0, 90, 0);
    go->transform().SetRotation(Quaternion::Identity());
    Tweens::RotateQuaternion(go->transform(), to, 0.5f).SetEase(Ease::Linear);
    engine.Tick(0.25);
    EXPECT_LT(Quaternion::Angle(go->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.05f);
    engine.Tick(0.25);
    EXPECT_LT(Quaternion::Angle(go->transform().rotation(), to), 0.05f);
}

TEST_F(TweenTest, ShortcutsWriteTheirPropertyAndAxisOnly) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* go = GameObject::Create("child", &parent->transform());
    // The parent's offset of 10 keeps local and world positions apart, so a shortcut that wrote
    // the wrong one would be seen.
    go->transform().SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveY(go->transform(), 4, 0.5f).SetEase(Ease::Linear);
    Tweens::ScaleZ(go->transform(), 3, 0.5f).SetEase(Ease::Linear);
    GameObject* ui = GameObject::CreateUI("panel");
    RectTransform* rect = ui->rectTransform();
    rect->SetSizeDelta({100, 50});
    Tweens::AnchorPos(*rect, {20, -40}, 0.5f).SetEase(Ease::Linear);
    Tweens::SizeDeltaX(*rect, 300, 0.5f).SetEase(Ease::Linear);
    Color color = Color::Black();
    // The colour, number and vector tweens write to locals captured by reference, so those locals
    // have to stay alive for as long as frames are run.
    Tweens::ToAlpha([&] { return color; }, [&](Color c) { color = c; }, 0, 0.5f).SetEase(Ease::Linear);
    Color tint = Color::White();
    Tweens::ToColor([&] { return tint; }, [&](Color c) { tint = c; }, Color(0, 0.5f, 1, 1), 0.5f)
        .SetEase(Ease::Linear);
    int count = 0;
    Tweens::To([&] { return count; }, [&](int v) { count = v; }, 9, 0.5f).SetEase(Ease::Linear);
    Vector2 v2{};
    Tweens::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, 4}, 0.5f).SetEase(Ease::Linear);

    // One frame takes the tweens to their middle. The axes and channels without a tween must keep
    // their old values: y runs from 2 to 4 and reads 3 while x and z stay, and the width goes from
    // 100 to 200 while the height remains 50.
    engine.Tick(0.25);
    Expect(go->transform().localPosition(), {1, 3, 3});
    Expect(go->transform().position(), {11, 3, 3});
    Expect(go->transform().localScale(), {1, 1, 2});
    EXPECT_NEAR(rect->anchoredPosition().x, 10, kEps);
    EXPECT_NEAR(rect->anchoredPosition().y, -20, kEps);
    EXPECT_NEAR(rect->sizeDelta().x, 200, kEps);
    EXPECT_EQ(rect->sizeDelta().y, 50);
    EXPECT_EQ(color.r, 0);
    EXPECT_NEAR(color.a, 0.5f, kEps);
    EXPECT_NEAR(tint.r, 0.5f, kEps);
    EXPECT_NEAR(tint.g, 0.75f, kEps);
    EXPECT_EQ(count, 5) << "4.5 rounds to 5";
    EXPECT_NEAR(v2.y, 2, kEps);
}

TEST_F(TweenTest, PunchOvershootsBackAndSettles) {
    GameObject* go = GameObject::Create("punched");
    go->transform().SetLocalPosition({1, 1, 1});
    // 4 moves: out by the punch, back by elasticity * 2/3 of it, out by 1/3, home.
    Tween t = Tweens::PunchPosition(go->transform(), {0, 3, 0}, 1, 4, 0.5f);
    std::vector<float> ys;
    for (int i = 0; i < 4; ++i) engine.Tick(0.25), ys.push_back(go->transform().localPosition().y);
    // Samples fall at the end of each move. From home at y = 1 the punch of 3 reaches 4, the way
    // back goes 0.5 * 3 * 2 / 3 = 1 below home to 0, the next goes 3 / 3 = 1 above to 2, and the
    // last returns to 1.
    EXPECT_NEAR(ys[0], 4, kEps);
    EXPECT_NEAR(ys[1], 0, kEps);
    EXPECT_NEAR(ys[2], 2, kEps);
    EXPECT_NEAR(ys[3], 1, kEps);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ShakeStaysWithinStrengthReturnsHomeAndRepeatsForASeed) {
    GameObject* go = GameObject::Create("shaken");
    go->transform().SetLocalPosition({2, 2, 0});
    auto shake = [&](uint32_t seed) {
        // Seeding straight before the shake is created makes its random offsets repeatable,
        // whatever random numbers were drawn earlier.
        TweenManager::Get().Seed(seed);
        Tweens::ShakePosition(go->transform(), 0.5f, Vector3{1, 0.5f, 0}, 20);
        std::vector<Vector3> seen;
        // These steps have to cover the whole 0.5 s, because the last sample is expected back
        // home. That also lets the next shake start from the same place, so runs can be compared.
        for (int i = 0; i < 30; ++i) {
            engine.Tick(Time::kFixedStep);
            seen.push_back(go->transform().localPosition());
        }
        return seen;
    };
    std::vector<Vector3> first = shake(7);
    float widest = 0;
    for (Vector3 p : first) {
        Vector3 off = p - Vector3{2, 2, 0};
        // The strength is a limit per axis, not for the length of the offset. An axis with
        // strength zero must not move at all, hence the exact check on z.
        EXPECT_LE(std::fabs(off.x), 1 + kEps);
        EXPECT_LE(std::fabs(off.y), 0.5f + kEps);
        EXPECT_EQ(off.z, 0);
        widest = std::max(widest, off.Length());
    }
    EXPECT_GT(widest, 0.2f) << "it does shake";
    Expect(first.back(), {2, 2, 0});
    // Compared without tolerance: the same seed has to repeat the path bit for bit.
    EXPECT_EQ(shake(7), first);
    EXPECT_NE(shake(8), first);
}

TEST_F(TweenTest, JumpHopsOnTheWayToTheEnd) {
    struct Case {
        int jumps;
        Vector3 atQuarter, atHalf;
    };
    // The height follows the arc 4 * h * t * (1 - t). One jump of height 2 is at 1.5 after a
    // quarter and at its top after half. With two jumps the first takes half the time, so it is at
    // its top after a quarter and on the ground at half, while x moves evenly.
    const Case cases[] = {{1, {1, 1.5f, 0}, {2, 2, 0}}, {2, {1, 2, 0}, {2, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps);
        GameObject* go = GameObject::Create("jumper");
        Tweens::Jump(go->transform(), {4, 0, 0}, 2, c.jumps, 1).SetEase(Ease::Linear);
        engine.Tick(0.25);
        Expect(go->transform().position(), c.atQuarter);
        engine.Tick(0.25);
        Expect(go->transform().position(), c.atHalf);
        engine.RunFrames(2, 0.25);
        Expect(go->transform().position(), {4, 0, 0});
    }
}

// ---- the manager --------------------------------------------------------------------------------------

TEST_F(TweenTest, SlotsAreReusedRoundAfterRound) {
    GameObject* go = GameObject::Create("busy");
    auto round = [&] {
        for (int i = 0; i < 300; ++i) Tweens::MoveX(go->transform(), static_cast<float>(i), 0.1f);
        // Ten frames of the default length outlast the 0.1 s tweens, so the slots are free again
        // before the next round.
        engine.RunFrames(10);
        EXPECT_EQ(TweenManager::Get().activeCount(), 0);
    };
    round();
    // The first round sets the high mark. Later rounds of the same size must fit into the freed
    // slots, so growth here would mean slots are lost.
    const int slots = TweenManager::Get().slotCount();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(TweenManager::Get().slotCount(), slots);
}

TEST_F(TweenTest, ATweenInASlotFreedByAKillBetweenFramesRunsOncePerFrame) {
    // The running list forgets tweens killed outside the tween stage before their slots are handed out
    // again; a stale entry would step the slot's next tween twice a frame.
    GameObject* go = GameObject::Create("mover");
    std::vector<Tween> old;
    for (int i = 0; i < 8; ++i) old.push_back(Tweens::MoveX(go->transform(), 100, 10));
    // One frame puts the tweens on the running list, which is what makes the kills that follow
    // leave entries to clear away.
    engine.RunFrames(1);
    for (Tween& t : old) t.Kill();
    engine.RunFrames(1);  // their slots come free at the end of this frame's tweens
    const int slots = TweenManager::Get().slotCount();
    TweenValue(1, 1).SetEase(Ease::Linear);
    engine.Tick(0.25);
    engine.Tick(0.25);
    // Two quarter-second ticks of a 1 s tween give 0.5. A slot listed twice would advance by half
    // a second per tick and already be at 1.
    EXPECT_NEAR(value, 0.5f, kEps);
    EXPECT_EQ(TweenManager::Get().activeCount(), 1);
    EXPECT_EQ(TweenManager::Get().slotCount(), slots) << "the new tween took a freed slot";
}

TEST_F(TweenTest, RunningTweensAddNoAllocationsToAFrame) {
    // Runs two frames before it starts counting, so that the cost of starting tweens stays out of
    // the measurement, then returns the allocations made during ten more.
    auto allocationsOver10Frames = [&] {
        engine.RunFrames(2);  // first frames start the tweens
        long before = test::AllocationCount();
        engine.RunFrames(10);
        return test::AllocationCount() - before;
    };
    TweenValue(1, 0).Kill();  // the manager exists; what it costs with nothing to run is the baseline
    // An idle frame may allocate on its own account, so the busy run is compared with this number
    // and not with zero.
    const long idle = allocationsOver10Frames();
    GameObject* go = GameObject::Create("busy");
    int updates = 0;
    for (int i = 0; i < 500; ++i) {
        // Durations of 100 s keep these tweens running through the measured frames, so none of
        // them completes and frees its slot meanwhile.
        Tweens::Move(go->transform(), {1, 2, 3}, 100);
        Tweens::LocalRotate(go->transform(), {0, 0, 90}, 100)
            .SetRelative()
            .SetLoops(-1, LoopType::Incremental);
        // A callback too big to sit inside std::function: calling it must not copy it.
        TweenValue(5, 100).OnUpdate([&updates, tag = std::string(40, 'x')] { updates += !tag.empty(); });
    }
    Sequence s = Tweens::NewSequence();
    // This sequence is short enough to turn round within the measured frames, so loop changes and
    // inserted callbacks are covered too.
    s.Append(Tweens::ScaleX(go->transform(), 2, 0.05f)).AppendCallback([] {}).SetLoops(-1, LoopType::Yoyo);
    EXPECT_EQ(allocationsOver10Frames(), idle);
    // Each of the 500 callbacks runs once per frame, in the two warm-up frames as well as in the
    // ten measured ones.
    EXPECT_EQ(updates, 500 * 12);
}

// The handle is passed by value and so is kept in the coroutine's own frame. The flag is passed as
// a pointer and must outlive the routine.
Routine AwaitTween(Tween t, bool* done) {
    co_await t.WaitForCompletion();
    *done = true;
}

TEST_F(TweenTest, RoutineAwaitsATween) {
    bool done = false;
    Tween t = TweenValue(1, 0.5f);
    engine.routines().StartUnbound(AwaitTween(t, &done));
    // The second frame completes the tween, but the routines have already had their turn in it, so
    // the waiting one goes on in the third.
    engine.RunFrames(2, 0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(done) << "routines run before tweens within a frame";
    engine.Tick(0.25);
    EXPECT_TRUE(done);
}

TEST(TweenEngineTest, EachEngineHasItsOwnManager) {
    // Declared outside the inner scope so that the handle, and the float its tween writes, outlive
    // the first engine.
    Tween leftover;
    float value = 0;
    {
        Engine first;
        // With 10 s to run, the tween is still in progress when its engine is destroyed.
        leftover = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10);
        first.Tick(0.25);
        EXPECT_TRUE(leftover.IsActive());
    }
    // TryGet reports a manager without creating one, while Get creates it on first use, as the
    // last check of this test does.
    EXPECT_EQ(TweenManager::TryGet(), nullptr);
    Engine second;
    EXPECT_EQ(TweenManager::TryGet(), nullptr) << "made on first use only";
    EXPECT_FALSE(leftover.IsActive());
    leftover.Kill(true);
    const float frozen = value;
    second.RunFrames(3);
    // Frames of the second engine must not step a tween that belonged to the first.
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(TweenManager::Get().activeCount(), 0);
}

}  // namespace
}  // namespace lw
