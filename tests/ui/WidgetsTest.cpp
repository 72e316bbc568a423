/*
 * Runs several small UI components on a live engine with a fresh canvas and judges each by what it
 * changes: a scale, a scroll position, the draw list, a mesh version or a label's text. The
 * fixture holds just the engine and canvas, and every test builds its own objects. Tweens are
 * checked by stepping the clock part of the way and then past the end. The level unload event and
 * the renderer settings are reached statically, outside the fixture, so the blur test counts
 * listeners against a starting value.
 */
#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Backdrop.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "support/UiTestSupport.h"
#include "ui/BlurControllerUI.h"
#include "ui/FpsHelper.h"
#include "ui/GraphicScaleAnimator.h"
#include "ui/ScrollRectAnimator.h"
#include "ui/TextMeshUpdater.h"
#include "util/Random.h"

namespace lw {
namespace {

class WidgetsTest : public ::testing::Test {
protected:
    Engine engine;
    Canvas* canvas = test::MakeCanvas();
};

TEST_F(WidgetsTest, ScaleAnimatorPulsesAndSettlesBackAFrameAfterAKill) {
    GraphicScaleAnimator* a;
    GameObject* go;
    {
        // The animator starts on enabling, so the batch holds that back until the duration and end
        // scale are set.
        ActivationBatch batch;
        go = test::MakeRectAt(&canvas->transform(), "Pointer", {0, 0, 100, 100});
        // A start scale other than 1 shows that the pulse returns to the object's own scale and
        // not to a fixed one.
        go->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        a = go->AddComponent<GraphicScaleAnimator>();
        a->animateOnEnable = true;
        a->endless = true;
        a->duration = 1;
        a->endScale = 3;
    }
    EXPECT_EQ(a->startScale(), (Vector3{1.5f, 1.5f, 1.5f})) << "taken when first enabled";
    // A pulse goes out and back within its duration of 1 s, so at 0.25 s the scale lies between
    // 1.5 and 3.
    engine.RunSeconds(0.25);
    float mid = go->transform().localScale().x;
    EXPECT_GT(mid, 1.5f);
    EXPECT_LT(mid, 3.0f);
    engine.RunSeconds(1.0);  // endless: a second later it is at the same point of the next pulse
    EXPECT_NEAR(go->transform().localScale().x, mid, 0.05f);

    engine.RunSeconds(0.1);
    a->KillAnimation();
    // The kill takes effect on the scale in the following frame, so one frame has to run before
    // the check.
    engine.RunFrames(1);
    EXPECT_EQ(go->transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_FALSE(a->isAnimating());
    engine.RunSeconds(0.5);
    EXPECT_EQ(go->transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f})) << "and stays there";

    a->endless = false;
    a->Animate();
    // 1.2 s is longer than one pulse of 1 s, so a second pulse would still be running here.
    engine.RunSeconds(1.2);
    EXPECT_FALSE(a->isAnimating()) << "one pulse only";
    EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-5f);
}

TEST_F(WidgetsTest, ScrollAnimatorRunsFromTopToBottom) {
    Image* view = test::MakeImageAt(&canvas->transform(), "View", {0, 0, 500, 400});
    ScrollRect* scroll = view->gameObject().AddComponent<ScrollRect>();
    // Content of 1600 in a view of 400 leaves 1200 to scroll. Without that overflow a normalized
    // position would have no distance to stand for.
    scroll->content = test::MakeRectAt(&view->transform(), "Content", {0, 0, 500, 1600})->rectTransform();
    // Starting away from the top makes the jump to 1 in Animate visible.
    scroll->SetVerticalNormalizedPosition(0.3f);
    auto* anim = view->gameObject().AddComponent<ScrollRectAnimator>();
    anim->scrollRect = scroll;
    // The length of the run is drawn from this range. The test reads the drawn value back from the
    // tween and times its steps by it.
    anim->duration = {2, 4};
    Random::InitState(11);
    anim->Animate();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "at the top at once";
    float seconds = anim->tween().Duration();
    EXPECT_GE(seconds, 2);
    EXPECT_LE(seconds, 4);
    engine.RunSeconds(seconds / 2);
    float half = scroll->verticalNormalizedPosition();
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 1);
    engine.RunSeconds(seconds / 2 + 0.05);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(WidgetsTest, BlurSwitchesTheFeatureAndTheBackdropTogether) {
    GameObject* fade = GameObject::CreateUI("FadeBg", &canvas->transform());
    fade->rectTransform()->Stretch();
    fade->AddComponent<Backdrop>();
    GameObject* host = GameObject::Create("Blur");
    auto* blur = host->AddComponent<BlurControllerUI>();
    blur->fadeBg = fade;
    // The event may already have listeners, so the test compares with this count and not with 0.
    int listeners = GameC::onLevelUnload.ListenerCount();
    engine.RunFrames(1);
    // The controller switches the first feature in the renderer settings. Holding a reference lets
    // the later checks see each change.
    RenderFeature& feature = *RenderSystem::rendererSettings().features[0];
    EXPECT_FALSE(feature.isActive()) << "off when it first runs";
    EXPECT_FALSE(fade->activeSelf());
    EXPECT_EQ(GameC::onLevelUnload.ListenerCount(), listeners + 1);

    // Rebuilds the draw list first, so that the count reflects the present state and not an
    // earlier frame. Each comparison adds 1 for a backdrop command and 0 for another kind.
    auto backdrops = [] {
        RenderSystem::Rebuild();
        int n = 0;
        for (const DrawCommand& c : RenderSystem::list().commands())
            n += c.kind == DrawCommand::Kind::Backdrop;
        return n;
    };
    EXPECT_EQ(backdrops(), 0);
    BlurControllerUI::BlurActive();
    EXPECT_TRUE(feature.isActive());
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_EQ(backdrops(), 2) << "the world blur and the dimmed backdrop";
    GameC::onLevelUnload.Invoke();
    EXPECT_FALSE(feature.isActive()) << "every level unload turns it off";
    EXPECT_FALSE(fade->activeSelf());
    BlurControllerUI::BlurActive(true);
    BlurControllerUI::BlurInactive();
    EXPECT_EQ(backdrops(), 0);

    Destroy(host);
    // Destroy leaves the removal to the engine, so a frame has to pass before the listener is
    // gone.
    engine.RunFrames(1);
    EXPECT_EQ(GameC::onLevelUnload.ListenerCount(), listeners) << "its listener leaves with it";
}

TEST_F(WidgetsTest, TextMeshUpdaterRebuildsTheLabelNow) {
    Text* t = test::MakeRectAt(&canvas->transform(), "Label", {0, 0, 100, 50})->AddComponent<Text>();
    auto* u = t->gameObject().AddComponent<TextMeshUpdater>();
    t->SetText("x");
    // The result is dropped. The call is there so that layout still due from SetText is done
    // before the version is read, and the later step of one belongs to DoThing.
    t->spans();
    uint64_t before = t->meshVersion();
    u->DoThing();
    EXPECT_EQ(t->meshVersion(), before) << "no label set: nothing";
    u->text = t;
    u->DoThing();
    EXPECT_EQ(t->meshVersion(), before + 1);
}

TEST_F(WidgetsTest, FpsCounterShowsWholeFramesPerSecond) {
    Text* t = test::MakeRectAt(&canvas->transform(), "Fps", {0, 0, 200, 50})->AddComponent<Text>();
    auto* fps = t->gameObject().AddComponent<FpsHelper>();
    fps->fpsText = t;
    struct Case {
        double frame;
        const char* shown;
    } cases[] = {{1.0 / 60, "FPS:60"}, {1.0 / 30, "FPS:30"}, {0.021, "FPS:47"}, {1.0 / 7, "FPS:7"}};
    for (const Case& c : cases) {
        engine.Tick(c.frame);
        EXPECT_EQ(t->text(), c.shown) << c.frame;
    }
    // At scale 0 a frame takes no game time, so a rate of 60 can come only from the real frame
    // length.
    Time::SetTimeScale(0);
    engine.Tick(1.0 / 60);
    EXPECT_EQ(t->text(), "FPS:60") << "real frame time, not game time";
    // Despite its name, Show flips the counter: the first call hides it and the second brings it
    // back.
    fps->Show();
    EXPECT_FALSE(t->gameObject().activeSelf());
    fps->Show();
    EXPECT_TRUE(t->gameObject().activeSelf());
}

}  // namespace
}  // namespace lw
