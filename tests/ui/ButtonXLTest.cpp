/*
 * Presses a button through the simulated pointer and checks which graphics take the state colour,
 * how the tint fades over time, and in what order the pointer listeners run. Make builds a fresh
 * button with a background, an icon and a caption and leaves pointers to those in the fixture, so
 * the checks concern the button made last. Tints move as the engine runs frames, so a check
 * follows a press or release by enough frames for the fade it expects.
 */
#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "support/UiTestSupport.h"
#include "ui/ButtonXL.h"

namespace lw {
namespace {

class ButtonXLTest : public ::testing::Test {
protected:
    ButtonXL* Make(GraphicType type) {
        ActivationBatch batch;
        GameObject* go = test::MakeRectAt(&canvas->transform(), "Play", {100, 100, 300, 120});
        background = go->AddComponent<Image>();
        icon = test::MakeImageAt(&go->transform(), "Icon", {0, 0, 50, 50});
        caption = GameObject::CreateUI("Caption", &go->transform())->AddComponent<Text>();
        ButtonXL* b = go->AddComponent<ButtonXL>();
        b->targetGraphicType = type;
        b->colors.pressedColor = Color(0.5f, 0.6f, 0.7f, 0.8f);
        // A multiplier other than 1 separates the two tint paths: 0.5 red stays 0.5 in the modes
        // that tint children, but becomes 1 under OnlyTarget.
        b->colors.colorMultiplier = 2;
        b->colors.fadeDuration = 0.1f;
        return b;
    }
    Engine engine;
    Canvas* canvas = test::MakeCanvas();
    Image* background = nullptr;
    Image* icon = nullptr;
    Text* caption = nullptr;
};

TEST_F(ButtonXLTest, StateColourReachesTheChosenGraphics) {
    struct Case {
        GraphicType type;
        bool background, icon, caption;  // tinted
        Color expected;
    } cases[] = {
        {GraphicType::BaseAndChildren, true, true, true, Color(0.5f, 0.6f, 0.7f, 0.8f)},
        {GraphicType::OnlyChildren, false, true, true, Color(0.5f, 0.6f, 0.7f, 0.8f)},
        // the engine button's own transition: the target graphic only, multiplier applied
        {GraphicType::OnlyTarget, true, false, false, Color(1, 1.2f, 1.4f, 1.6f)},
    };
    Time::SetTimeScale(0);  // tints ignore the game's time scale
    for (const Case& c : cases) {
        ButtonXL* b = Make(c.type);
        test::Press({150, 150});
        engine.RunFrames(10);
        auto check = [&](Graphic* g, bool tinted, const char* name) {
            Color want = tinted ? c.expected : Color::White();
            // Red alone cannot tell the OnlyTarget tint from white, since 0.5 * 2 is 1; there the
            // alpha of 0.8 * 2 = 1.6 makes the difference.
            EXPECT_NEAR(g->canvasTint().r, want.r, 1e-5f) << name << " of type " << int(c.type);
            EXPECT_NEAR(g->canvasTint().a, want.a, 1e-5f) << name << " of type " << int(c.type);
        };
        check(background, c.background, "background");
        check(icon, c.icon, "icon");
        check(caption, c.caption, "caption");
        test::Release({150, 150});
        engine.RunFrames(10);
        EXPECT_EQ(icon->canvasTint(), Color::White()) << "back to normal";
        Destroy(&b->gameObject());
        // Lets the destroyed button go before the next one is built in the same place.
        engine.RunFrames(1);
    }
}

TEST_F(ButtonXLTest, FadesOverTheBlockFadeDuration) {
    ButtonXL* b = Make(GraphicType::BaseAndChildren);
    b->colors.fadeDuration = 0.5f;
    test::Press({150, 150});
    engine.RunFrames(16);  // a quarter of a second of fading
    // About half way from white's 1 to 0.5 the red is near 0.75; the bounds are wide so that the
    // exact frame does not matter.
    EXPECT_GT(icon->canvasTint().r, 0.5f);
    EXPECT_LT(icon->canvasTint().r, 0.9f);
    engine.RunFrames(16);
    EXPECT_NEAR(icon->canvasTint().r, 0.5f, 1e-5f);
}

TEST_F(ButtonXLTest, PointerEventsReachTheWiredListenersAfterTheButton) {
    ButtonXL* b = Make(GraphicType::BaseAndChildren);
    std::vector<std::string> log;
    b->onPointerEnter.Add([&] { log.push_back("enter"); });
    // Reading isPointerDown inside the listener shows the order: the button has already taken the
    // press, and on release has already dropped it.
    b->onPointerDown.Add([&] { log.push_back(b->isPointerDown() ? "down(pressed)" : "down"); });
    b->onPointerUp.Add([&] { log.push_back(b->isPointerDown() ? "up(pressed)" : "up"); });
    b->onPointerExit.Add([&] { log.push_back("exit"); });
    b->onClick.Add([&] { log.push_back("click"); });
    test::Tap(engine, {150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down(pressed)", "up", "click", "exit"}));
}

}  // namespace
}  // namespace lw
