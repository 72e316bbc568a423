/*
 * Runs a TextAnimator on a live engine and canvas, moves the clock to chosen moments and reads the
 * size, colour and position that the label has by then. Make builds the object with its keyframes
 * and settings, and At steps the clock to an absolute time, so expected values follow directly
 * from the 0.9 s cycle. The label pointer is null until Make has run, and a second Make points it
 * at the newer object. The cases cover looping, a single run, the position channel and the ways an
 * animation begins, stops and sets its first state.
 */
#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "support/UiTestSupport.h"
#include "ui/TextAnimator.h"

namespace lw {
namespace {

class TextAnimatorTest : public ::testing::Test {
protected:
    // Three keyframes of 0.2 s with a 0.1 s hold each: a cycle is 0.9 s.
    TextAnimator* Make(BeginAnimationType begin, int loops, bool size, bool color, bool position = false) {
        // Activation waits for this batch to close at the end of Make. Without it the animator
        // could be enabled while its flags and nodes are still unset.
        ActivationBatch batch;
        GameObject* go = test::MakeRectAt(&canvas->transform(), "Title", {0, 0, 400, 100});
        label = go->AddComponent<Text>();
        // No keyframe has size 99, so a label still at 99 has not been touched by the animator.
        label->fontSize = 99;
        label->color = Color::White();
        TextAnimator* a = go->AddComponent<TextAnimator>();
        a->beginAnimationType = begin;
        a->loops = loops;
        a->animateSize = size;
        a->animateColor = color;
        a->animatePosition = position;
        const float sizes[3] = {10, 20, 30};
        const Color colors[3] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
        for (int i = 0; i < 3; ++i) {
            TextAnimationNode n;
            n.time = 0.2f;
            n.pause = 0.1f;
            n.size = sizes[i];
            n.color = colors[i];
            // The x positions are 0, 10 and 20, one for each keyframe.
            n.postion = {float(i) * 10, 0};
            a->nodes.push_back(n);
        }
        return a;
    }
    // Runs to `t` seconds after the start of the test's clock.
    void At(double t) { engine.RunSeconds(t - engine.time().time); }

    // Members are initialised in declaration order, so the engine has to stand before the canvas
    // that is built with it running.
    Engine engine;
    Canvas* canvas = test::MakeCanvas();
    Text* label = nullptr;
};

TEST_F(TextAnimatorTest, ChannelsCycleThroughTheKeyframesSideBySide) {
    TextAnimator* a = Make(BeginAnimationType::WhenEnabled, -1, true, true);
    EXPECT_EQ(label->fontSize, 30) << "starts as the last keyframe";
    EXPECT_EQ(label->color, Color(0, 0, 1, 1));
    // Sample in the middle of each hold, over three cycles.
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Keyframe 0 moves for 0.2 s and holds until 0.3, keyframe 1 holds from 0.5 to 0.6 and
        // keyframe 2 from 0.8 to 0.9. The three samples therefore stay 0.05 s clear of each move.
        double base = 0.9 * cycle;
        At(base + 0.25);
        EXPECT_EQ(label->fontSize, 10) << "cycle " << cycle;
        EXPECT_EQ(label->color, Color(1, 0, 0, 1)) << "cycle " << cycle;
        At(base + 0.55);
        EXPECT_EQ(label->fontSize, 20) << "cycle " << cycle;
        EXPECT_EQ(label->color, Color(0, 1, 0, 1));
        At(base + 0.85);
        EXPECT_EQ(label->fontSize, 30) << "cycle " << cycle;
    }
    At(2.7 + 0.1);  // half way from 30 to 10 in the fourth cycle (linear keyframes)
    // The size falls by 20 in 0.2 s, or 100 a second, so a tolerance of 0.8 allows 8 ms of clock
    // error.
    EXPECT_NEAR(label->fontSize, 20, 0.8f);
    EXPECT_TRUE(a->seqSize().IsActive());

    a->StopAnimation();
    float stopped = label->fontSize;
    // A sequence still running would be 0.8 s into its cycle here, with the size at 30 and not
    // near 20.
    At(3.5);
    EXPECT_EQ(label->fontSize, stopped) << "stopped where it stood";
    EXPECT_FALSE(a->seqSize().IsActive());
    EXPECT_FALSE(a->seqColor().IsActive());
}

// A loop count of 0 still means one full run, while -1 repeats without end. By 2.0 s a second
// cycle would also have passed, so the inactive sequence shows that none is left running.
TEST_F(TextAnimatorTest, WithoutLoopsItPlaysOnceAndStaysOnTheLastKeyframe) {
    TextAnimator* a = Make(BeginAnimationType::WhenEnabled, 0, true, false);
    At(0.55);
    EXPECT_EQ(label->fontSize, 20);
    At(2.0);
    EXPECT_EQ(label->fontSize, 30);
    EXPECT_FALSE(a->seqSize().IsActive());
    EXPECT_EQ(label->color, Color::White()) << "colour channel off";
}

// The position flag does not start the animator by itself, neither on enabling nor through an
// explicit Animate.
TEST_F(TextAnimatorTest, PositionAloneStartsNothing) {
    TextAnimator* a = Make(BeginAnimationType::WhenEnabled, -1, false, false, true);
    Vector2 before = label->rectTransform().anchoredPosition();
    a->Animate();
    At(0.5);
    EXPECT_EQ(label->rectTransform().anchoredPosition(), before);
    EXPECT_FALSE(a->seqPosition().IsActive());
    EXPECT_EQ(label->fontSize, 99);
}

TEST_F(TextAnimatorTest, PositionRunsAlongWhenAnotherChannelStartsIt) {
    Make(BeginAnimationType::WhenEnabled, -1, true, false, true);
    // The start state puts the position on the last keyframe too. The extra parentheses keep the
    // comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(label->rectTransform().anchoredPosition(), (Vector2{20, 0}));
    At(0.55);
    EXPECT_EQ(label->rectTransform().anchoredPosition(), (Vector2{10, 0}));
}

TEST_F(TextAnimatorTest, BeginTypesAndStartStates) {
    TextAnimator* atStart = Make(BeginAnimationType::AtStart, -1, true, false);
    EXPECT_EQ(label->fontSize, 99) << "nothing until it first runs";
    engine.RunFrames(1);
    // At 100 units a second, one frame of 1/60 s takes about 1.67 off 30, which leaves 28.3 and
    // lies within the tolerance of 2.
    EXPECT_NEAR(label->fontSize, 30, 2) << "started from the last keyframe, one frame on towards the first";
    EXPECT_TRUE(atStart->seqSize().IsActive());

    // The next Make overwrites label, so the first one is kept for the check at the end.
    Text* first = label;
    TextAnimator* manual = Make(BeginAnimationType::Manual, -1, true, false);
    // Set after Make has returned, this still takes effect, because the manual animator applies
    // its start state when it first runs.
    manual->beginStateType = BeginStateType::AsFirst;
    engine.RunFrames(1);
    EXPECT_EQ(label->fontSize, 10) << "manual: only the start state";
    At(engine.time().time + 1);
    EXPECT_EQ(label->fontSize, 10);
    EXPECT_FALSE(manual->seqSize().IsActive());
    manual->beginStateType = BeginStateType::AsIs;
    label->fontSize = 55;
    manual->Animate();
    EXPECT_EQ(label->fontSize, 55) << "as is: left alone until the tweens move it";

    atStart->gameObject().SetActive(false);
    EXPECT_FALSE(atStart->seqSize().IsActive()) << "disabling stops it";
    float frozen = first->fontSize;
    At(engine.time().time + 0.5);
    EXPECT_EQ(first->fontSize, frozen);
}

}  // namespace
}  // namespace lw
