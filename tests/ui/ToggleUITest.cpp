/*
 * Checks how ToggleUI shows and hides a panel by fading, moving and scaling it, and when it
 * switches the object on or off. MakePanel builds the panel and leaves the panel, image and label
 * pointers in the fixture, so it has to run before they are read. The tests then enable the panel
 * or call the toggles and step the engine to moments just before and just after the end of the 0.2
 * s animation.
 */
#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "support/UiTestSupport.h"
#include "ui/ToggleUI.h"

namespace lw {
namespace {

class ToggleUITest : public ::testing::Test {
protected:
    // A panel with an image and a label under it, its ToggleUI set up as a builder would.
    ToggleUI* MakePanel(ActivationType type, OnAwakeMode onAwake, bool startActive = true) {
        // Holds back activation until the settings below are in, since the component acts on them
        // as soon as it wakes or is enabled.
        ActivationBatch batch;
        panel = test::MakeRectAt(&canvas->transform(), "Panel", {100, 100, 400, 300});
        // With false the panel is inactive from the start, so a later SetActive(true) is its first
        // enabling.
        panel->SetActive(startActive);
        image = panel->AddComponent<Image>();
        // The alpha of 0.9 tells a return to the panel's own colour from a fade that simply ends
        // at 1.
        image->color = Color(0.2f, 0.3f, 0.4f, 0.9f);
        label = GameObject::CreateUI("Label", &panel->transform())->AddComponent<Text>();
        ToggleUI* t = panel->AddComponent<ToggleUI>();
        t->activationType = type;
        t->setOnAwake = onAwake;
        t->animateAlpha = true;
        return t;
    }
    Engine engine;
    Canvas* canvas = test::MakeCanvas();
    GameObject* panel = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
};

TEST_F(ToggleUITest, EnableActivationFadesInAfterTheDelayEveryTimeItIsEnabled) {
    ToggleUI* t = MakePanel(ActivationType::Enable, OnAwakeMode::DoNothig, false);
    t->delay = 0.5f;
    // The colours are taken before the first enabling, which sets the alpha to 0.
    const Color shown = image->color, labelShown = label->color;
    // The second round would fail if the component took the transparent colour of a new enabling
    // as the one to fade back to.
    for (int round = 0; round < 2; ++round) {
        panel->SetActive(true);
        EXPECT_EQ(image->color.a, 0) << "transparent at once, round " << round;
        EXPECT_EQ(label->color.a, 0) << "children too";
        EXPECT_EQ(image->color.r, shown.r) << "only the alpha goes";
        // 0.48 s is just short of the 0.5 s delay. The later steps reach 0.60 s, half way through
        // the fade, and 0.75 s, past its end at 0.7 s.
        engine.RunSeconds(0.48);
        EXPECT_EQ(image->color.a, 0) << "still waiting for the delay";
        engine.RunSeconds(0.12);  // 0.1 s into the 0.2 s fade
        EXPECT_GT(image->color.a, 0.1f);
        EXPECT_LT(image->color.a, shown.a);
        engine.RunSeconds(0.15);
        EXPECT_EQ(image->color, shown) << "fully in by 0.7 s";
        EXPECT_EQ(label->color, labelShown);
        panel->SetActive(false);
    }
}

TEST_F(ToggleUITest, ToggleOffFadesOutAndDeactivatesAfterTheOutTime) {
    ToggleUI* t = MakePanel(ActivationType::Enable, OnAwakeMode::DoNothig);
    // Lets the fade that enabling started run out. The assertion stops the test if the panel is
    // not fully shown, as the fade out is measured from there.
    engine.RunSeconds(0.3);
    ASSERT_EQ(image->color.a, 0.9f);
    t->ToggleOff(true);
    // 0.17 s lies inside the 0.2 s fade out, and the next 0.05 s takes it to 0.22 s, past the
    // deactivation.
    engine.RunSeconds(0.17);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LT(image->color.a, 0.9f);
    engine.RunSeconds(0.05);
    EXPECT_FALSE(panel->activeSelf()) << "deactivated 0.2 s after the call";

    panel->SetActive(true);  // Enable activation: in again, from transparent
    EXPECT_EQ(image->color.a, 0);
    // Called while the new fade in has only just begun, so the final alpha of 0 also shows that
    // the fade in does not carry on against it.
    t->ToggleOff(false);
    engine.RunSeconds(0.5);
    EXPECT_TRUE(panel->activeSelf()) << "without auto-disable it stays active";
    EXPECT_EQ(image->color.a, 0);
}

TEST_F(ToggleUITest, ManualPanelStartsHiddenAndTogglesPositionScaleAndAlpha) {
    ToggleUI* t;
    Vector3 on;
    {
        // MakePanel has a batch of its own, but this outer one keeps the panel asleep after it
        // returns, so the flags, offset and scale below are set before Awake reads them.
        ActivationBatch batch;
        t = MakePanel(ActivationType::Manual, OnAwakeMode::Off);
        t->animatePosition = t->animateSize = true;
        t->toggleOffPos = {0, -200, 0};  // the designer's offset
        panel->transform().SetLocalScale({1.5f, 1.5f, 1});
        // Read before the batch closes, because waking moves the panel to its off position.
        on = panel->transform().localPosition();
    }
    EXPECT_EQ(t->toggleOnPos, on);
    EXPECT_EQ(t->toggleOffPos, (on + Vector3{0, -200, 0})) << "absolute once awake";
    EXPECT_EQ(t->toggleOnScale, (Vector3{1.5f, 1.5f, 1}));
    EXPECT_EQ(panel->transform().localPosition(), t->toggleOffPos) << "hidden at once";
    EXPECT_EQ(panel->transform().localScale(), Vector3::Zero());
    EXPECT_EQ(image->color.a, 0);
    engine.RunSeconds(0.5);
    EXPECT_EQ(image->color.a, 0) << "manual: nothing plays by itself";

    t->Toggle();  // was off: in
    // The state flips within the call, before the 0.2 s animation has played.
    EXPECT_TRUE(t->isOn());
    engine.RunSeconds(0.25);
    EXPECT_EQ(panel->transform().localPosition(), on);
    EXPECT_EQ(panel->transform().localScale(), (Vector3{1.5f, 1.5f, 1}));
    EXPECT_EQ(image->color.a, 0.9f);
    t->Toggle();  // was on: out
    EXPECT_FALSE(t->isOn());
    engine.RunSeconds(0.25);
    EXPECT_EQ(panel->transform().localPosition(), t->toggleOffPos);
    EXPECT_EQ(panel->transform().localScale(), Vector3::Zero());
    EXPECT_TRUE(panel->activeSelf()) << "Toggle never disables";
}

// The toggle still has to switch the object on when there is nothing to animate.
TEST_F(ToggleUITest, WithoutAnimationItOnlyActivates) {
    ToggleUI* t = MakePanel(ActivationType::Manual, OnAwakeMode::Off);
    t->animateAlpha = false;  // after Awake: it remembered the colours, but shows nothing on toggling
    panel->SetActive(false);
    t->ToggleOn();
    EXPECT_TRUE(panel->activeSelf());

    ToggleUI* plain;
    {
        ActivationBatch batch;
        GameObject* other = test::MakeRectAt(&canvas->transform(), "Other", {0, 0, 10, 10});
        other->AddComponent<Image>()->color = Color(1, 0, 0, 0.8f);
        plain = other->AddComponent<ToggleUI>();
        plain->activationType = ActivationType::Enable;
    }
    // Without animation flags, Enable activation leaves the alpha at 0.8, where a fading panel
    // would already be at 0.
    EXPECT_FALSE(plain->hasAnimation());
    EXPECT_EQ(plain->gameObject().GetComponent<Image>()->color.a, 0.8f) << "no flags: nothing is hidden";
}

}  // namespace
}  // namespace lw
