/*
 * Checks how a sequence plays tweens, intervals and callbacks on one timeline, including loops,
 * nesting and early ends. The tests build a timeline, advance the engine by frames of chosen
 * length and compare the floats or positions that the tweens drive. Callbacks made by Note append
 * name@frame to the fixture's log, which shows both order and frame. Frames that such entries
 * should count must go through Tick, since it keeps the frame number.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/EventLog.h"

namespace lw {
namespace {

using ::testing::ElementsAre;

constexpr float kEps = 1e-4f;

class SequenceTest : public ::testing::Test {
protected:
    // A linear tween of one of the test's floats.
    Tween Linear(float& target, float to, float duration) {
        // The accessors keep a reference, so the target must outlive the tween. With linear easing
        // the progress is simply elapsed / duration, which the expected values below rely on.
        return Tweens::To([&target] { return target; }, [&target](float v) { target = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    // Runs a frame of `dt` and records `name@frame` entries through the callbacks below.
    void Tick(double dt = 0.25) {
        // Counted before the engine runs, so callbacks fired in this tick read the number of the
        // current frame.
        ++frame;
        engine.Tick(dt);
    }
    std::function<void()> Note(std::string what) {
        // Copies the text but reads the frame when the callback fires, not when it is created.
        return [this, what] { log.Add(what + "@" + std::to_string(frame)); };
    }

    Engine engine;
    test::EventLog log;
    int frame = 0;
    float a = 0, b = 0, c = 0;
};

TEST_F(SequenceTest, EachStepConsumesItsShareOfTheFrame) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1, 0.5f)).Append(Linear(b, 1, 0.5f));
    struct Row {
        float a, b;
    };
    // After 0.3 s a is at 0.3 / 0.5 = 0.6. The second frame reaches 0.6 s: a uses 0.2 s to finish
    // and the other 0.1 s moves b to 0.2. The fourth frame passes the end at 1.0 s, and both
    // values stop at exactly 1.
    const Row rows[] = {{0.6f, 0}, {1, 0.2f}, {1, 0.8f}, {1, 1}};
    for (const Row& r : rows) {
        EXPECT_TRUE(s.IsActive());
        Tick(0.3);
        EXPECT_NEAR(a, r.a, kEps) << "frame " << frame;
        EXPECT_NEAR(b, r.b, kEps) << "frame " << frame;
    }
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, StepsChainedOnOnePropertyStartWhereThePreviousEnded) {
    GameObject* go = GameObject::Create("mover");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(go->transform(), 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveX(go->transform(), 2, 0.5f).SetRelative().SetEase(Ease::Linear));
    Tick(0.3);
    Tick(0.3);
    // At 0.6 s the first step has ended at 1 and the second has done 0.1 / 0.5 of its relative 2,
    // so x is 1 + 0.4. It ends at 1 + 2 = 3, because its start is where the first step left off.
    EXPECT_NEAR(go->transform().position().x, 1.4f, kEps);
    Tick(0.3);
    Tick(0.3);
    EXPECT_EQ(go->transform().position().x, 3.0f);
}

TEST_F(SequenceTest, JoinAndInsertPlaceStepsOnTheTimeline) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1, 0.5f))             // 0.00 - 0.50
        .Join(Linear(b, 1, 0.25f))           // 0.00 - 0.25
        .Insert(0.75f, Linear(c, 1, 0.25f))  // 0.75 - 1.00
        .OnComplete(Note("done"));
    // The latest end decides the duration, here that of the inserted step; the empty stretch from
    // 0.50 to 0.75 is included.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    struct Row {
        float a, b, c;
    };
    const Row rows[] = {{0.5f, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 1}};
    for (const Row& r : rows) {
        Tick();
        SCOPED_TRACE(frame);
        EXPECT_NEAR(a, r.a, kEps);
        EXPECT_NEAR(b, r.b, kEps);
        EXPECT_NEAR(c, r.c, kEps);
    }
    EXPECT_THAT(log.events, ElementsAre("done@4"));
}

TEST_F(SequenceTest, IntervalsAndCallbacksRunInTimelineOrder) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Note("first"))  // 0.00, later 0.25
        .Append(Linear(a, 1, 0.5f).OnStart(Note("a.start")).OnComplete(Note("a.complete")))  // 0.25 - 0.75
        .AppendInterval(0.25f)                                                               // 0.75 - 1.00
        .AppendCallback(Note("last"))                                                        // 1.00
        .InsertCallback(0.25f, Note("inserted"))  // 0.50 once moved
        .PrependInterval(0.25f)                   // everything moves by 0.25
        .PrependCallback(Note("prepended"))       // 0.00
        .OnStart(Note("seq.start"))
        .OnComplete(Note("seq.complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    for (int i = 0; i < 4; ++i) Tick();
    // Frame 1 reaches 0.25 s exactly, and entries due at that moment already run in it. Of those,
    // first comes before a.start, as they were appended. PrependCallback has no length and so
    // moves nothing.
    EXPECT_THAT(log.events, ElementsAre("seq.start@1", "prepended@1", "first@1", "a.start@1", "inserted@2",
                                        "a.complete@3", "last@4", "seq.complete@4"));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependMovesEverythingLater) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1, 0.5f)).Prepend(Linear(b, 1, 0.25f));
    Tick();
    EXPECT_NEAR(b, 1, kEps);
    EXPECT_NEAR(a, 0, kEps);
    Tick();
    EXPECT_NEAR(a, 0.5f, kEps);
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
}

TEST_F(SequenceTest, LoopsOfASequence) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // of a 0 -> 10 step of 0.5 s, after each quarter second
        int callbacks;              // a callback at 0.25 s: passed forward, and backward by a yoyo
    };
    // Frame 2 lands exactly on the end of the first loop: Restart already shows the next loop's
    // start, 0, while Yoyo is at its turning point, 10. Frame 4 ends the last loop, which keeps
    // its end value.
    const Case cases[] = {
        {LoopType::Restart, {5, 0, 5, 10}, 2},
        {LoopType::Yoyo, {5, 10, 5, 0}, 2},
        {LoopType::Incremental, {5, 0, 5, 10}, 2},  // a sequence restarts
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        // Earlier cases leave a at 10 or 0, and the step must start from 0.
        a = 0;
        int calls = 0, steps = 0;
        Sequence s = Tweens::NewSequence();
        s.Append(Linear(a, 10, 0.5f)).InsertCallback(0.25f, [&] { ++calls; }).SetLoops(2, k.type);
        s.OnStepComplete([&] { ++steps; });
        for (float expected : k.values) {
            Tick();
            EXPECT_NEAR(a, expected, kEps) << "frame " << frame;
        }
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(calls, k.callbacks);
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(SequenceTest, EndlessRelativeStepsRestartFromTheirFirstStart) {
    GameObject* go = GameObject::Create("pacer");
    Sequence s = Tweens::NewSequence();
    for (int i = 0; i < 2; ++i)
        s.Append(Tweens::LocalMoveX(go->transform(), 1, 0.25f).SetRelative().SetEase(Ease::Linear));
    s.SetLoops(-1);
    // Frame 2 reaches the loop's end at 0.5 s, where x would be 2, and shows 0 instead. Taking the
    // relative start anew from the current position would let x climb loop by loop.
    const float expected[] = {1, 0, 1, 0, 1};  // each loop ends back where the first step started
    for (float e : expected) {
        Tick(0.25);
        EXPECT_NEAR(go->transform().localPosition().x, e, kEps) << "frame " << frame;
    }
    Tick(0.125);
    EXPECT_NEAR(go->transform().localPosition().x, 1.5f, kEps);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, LoopingKeepsTimeAcrossManyLoops) {
    // Loop ends that fall between frames must hand the rest of the frame on to the next loop.
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1, 0.31f)).SetLoops(-1);
    double played = 0;
    for (int i = 0; i < 600; ++i) {
        engine.Tick(Time::kFixedStep);
        played += static_cast<float>(Time::kFixedStep);
    }
    // Elapsed spans the loops. Dropping the rest of a frame at every loop end would leave it
    // further behind played with each loop.
    EXPECT_NEAR(s.Elapsed(), played, 1e-4);
    EXPECT_EQ(s.CompletedLoops(), static_cast<int>(played / 0.31f));
    // fmod gives the time inside the current loop, and dividing by 0.31 turns it into progress.
    // The division also enlarges a timing error about three times, so the tolerance is wider here.
    EXPECT_NEAR(a, std::fmod(played, 0.31f) / 0.31f, 1e-3);
}

TEST_F(SequenceTest, KillFreezesCompleteRunsWhatIsLeft) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "kill and complete" : "kill");
        a = b = 0;
        log.Clear();
        Sequence s = Tweens::NewSequence();
        s.Append(Linear(a, 10, 0.5f))
            .AppendCallback(Note("between"))
            .Append(Linear(b, 5, 0.5f).OnComplete(Note("b.complete")))
            .OnComplete(Note("seq.complete"))
            .OnKill(Note("seq.kill"));
        Tick();
        // Called between two ticks, so its callbacks carry the number of the frame before. The
        // Tick that follows shows that nothing more happens, and is why the entries below use
        // frame - 1.
        s.Kill(complete);
        EXPECT_FALSE(s.IsActive());
        Tick();
        if (complete) {
            EXPECT_EQ(a, 10.0f);
            EXPECT_EQ(b, 5.0f);
            EXPECT_EQ(log.events, (std::vector<std::string>{"between@" + std::to_string(frame - 1),
                                                            "b.complete@" + std::to_string(frame - 1),
                                                            "seq.complete@" + std::to_string(frame - 1),
                                                            "seq.kill@" + std::to_string(frame - 1)}));
        } else {
            EXPECT_NEAR(a, 5, kEps);
            EXPECT_EQ(b, 0.0f);
            EXPECT_EQ(log.events, (std::vector<std::string>{"seq.kill@" + std::to_string(frame - 1)}));
        }
    }
}

TEST_F(SequenceTest, DiesWhenANestedTweensTargetIsDestroyed) {
    GameObject* go = GameObject::Create("doomed");
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveX(go->transform(), 5, 0.5f))
        .AppendCallback(Note("after"))
        .OnKill(Note("kill"))
        .OnComplete(Note("complete"));
    Tick();
    Destroy(go);
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_FALSE(s.IsActive());
    // Frame 2 would have reached 0.5 s and fired after and complete. Only kill is logged, so the
    // lost target is noticed before the sequence plays on.
    EXPECT_THAT(log.events, ElementsAre("kill@2"));
}

TEST_F(SequenceTest, KillTweensOfFindsSequencesHoldingATweenOfTheTarget) {
    GameObject* go = GameObject::Create("mover");
    GameObject* other = GameObject::Create("other");
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1, 1)).Append(Tweens::MoveY(go->transform(), 1, 1));
    Sequence unrelated = Tweens::NewSequence();
    unrelated.Append(Tweens::MoveY(other->transform(), 1, 1));
    Tick();
    // At 0.25 s the MoveY step, due at 1 s, has not begun, yet it is matched. The result counts
    // the sequence once, and the whole of it ends, the tween of a included.
    EXPECT_EQ(Tweens::KillTweensOf(go), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(unrelated.IsActive());
}

TEST_F(SequenceTest, NestedSequencesKeepTheirTiming) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(b, 1, 0.25f)).Append(Linear(c, 1, 0.25f)).SetLoops(2, LoopType::Yoyo);
    Sequence outer = Tweens::NewSequence();
    outer.Append(Linear(a, 1, 0.25f)).Append(inner).SetDelay(0.25f);
    // The inner sequence takes 2 * 0.5 = 1.0 s and the tween of a 0.25 s. The delay is not part of
    // the duration; it shows as the first row below, where nothing moves.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.25f);
    struct Row {
        float a, b, c;
    };
    const Row rows[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 0}, {1, 0, 0}};
    for (const Row& r : rows) {
        Tick();
        SCOPED_TRACE(frame);
        EXPECT_NEAR(a, r.a, kEps);
        EXPECT_NEAR(b, r.b, kEps);
        EXPECT_NEAR(c, r.c, kEps);
    }
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive()) << "a nested sequence ends with its parent";
}

TEST_F(SequenceTest, UnscaledSequenceRunsWhileTheGameIsPaused) {
    Sequence s = Tweens::NewSequence();
    s.Append(Linear(a, 1, 0.5f)).SetUpdate(true);
    engine.time().timeScale = 0;
    // Game time stands still, but the sequence advances by the unscaled 0.25 s, half of its step.
    Tick();
    EXPECT_NEAR(a, 0.5f, kEps);
}

TEST_F(SequenceTest, RulesOfNesting) {
    LogCapture capture;
    Tween running = Linear(a, 1, 1);
    Tick();
    Sequence s = Tweens::NewSequence();
    s.Append(running);
    EXPECT_TRUE(capture.Contains("has started"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.0f) << "a running tween is not taken";

    Tween step = Linear(b, 1, 0.5f);
    s.Append(step);
    Sequence other = Tweens::NewSequence();
    other.Append(step);
    EXPECT_TRUE(capture.Contains("one sequence"));
    s.Append(s);
    EXPECT_TRUE(capture.Contains("itself"));

    step.Kill();
    EXPECT_TRUE(capture.Contains("through its sequence"));
    EXPECT_TRUE(step.IsActive()) << "a nested tween is controlled through its sequence only";
    // Starts the sequence. From here on its steps are fixed, so the Append below is refused and
    // the duration stays at 0.5.
    Tick();
    s.Append(Linear(c, 1, 1));
    EXPECT_TRUE(capture.Contains("cannot change"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Tick();
    EXPECT_NEAR(b, 1, kEps);
    EXPECT_FALSE(step.IsActive()) << "it ends with its sequence";
}

}  // namespace
}  // namespace lw
