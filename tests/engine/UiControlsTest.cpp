/*
 * Drives a button, a slider, a scroll view and an input field through simulated input and checks
 * what they show and report. Each test builds its controls under the fixture's canvas, queues
 * pointer or key events, then runs engine frames so that the events and any fades or glides take
 * effect before the checks. The scroll tests share a derived fixture with a ready-made view and a
 * drag helper. Pointer coordinates are canvas pixels with y growing downwards, while anchored
 * positions and scroll velocity grow upwards, so signs flip between the two.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/UiTestSupport.h"

namespace lw {
namespace {

using test::MakeCanvas;
using test::MakeImageAt;
using test::MakeRectAt;
using test::Press;
using test::Release;
using test::Tap;

class UiControlsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the engine exists before MakeCanvas() runs and is
    // destroyed after the pointer below it. Keep it first.
    Engine engine;
    Canvas* canvas = MakeCanvas();
};

// Walks one button through pressed, normal, highlighted and disabled. The time scale stays at 0
// throughout, so a fade driven by scaled time would never leave its starting colour and the checks
// would fail.
TEST_F(UiControlsTest, ButtonTintFadesBetweenStatesInRealTime) {
    Image* img = MakeImageAt(&canvas->transform(), "Button", {100, 100, 200, 100});
    Button* button = img->gameObject().AddComponent<Button>();
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.highlightedColor = Color(0.9f, 0.9f, 1, 1);
    button->colors.disabledColor = Color(0.4f, 0.4f, 0.4f, 0.5f);
    button->colors.fadeDuration = 0.1f;
    Time::SetTimeScale(0);  // a paused game still answers its buttons

    EXPECT_EQ(img->canvasTint(), Color::White());
    Press({150, 150});
    engine.RunFrames(4);  // the press frame, then three steps of the fade
    Color mid = img->canvasTint();
    // Strictly between white (1.0) and the pressed colour (0.5): the fade has begun but must not
    // have finished, although the selection state has already switched.
    EXPECT_LT(mid.r, 1.0f);
    EXPECT_GT(mid.r, 0.5f);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    engine.RunFrames(5);
    EXPECT_EQ(img->canvasTint(), button->colors.pressedColor) << "done after 0.1 s";
    EXPECT_EQ(img->color, Color::White()) << "the designer's colour is left alone";

    Release({150, 150});
    engine.RunFrames(10);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal) << "a finger leaves at its release";
    EXPECT_EQ(img->canvasTint(), Color::White());

    test::Move({160, 160});  // a mouse hovering
    engine.RunFrames(10);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(img->canvasTint(), button->colors.highlightedColor);

    button->SetInteractable(false);
    engine.RunFrames(10);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(img->canvasTint(), button->colors.disabledColor);
    // The drawn colour is the image's own colour times the tint: alpha 1 * 0.5 = 0.5.
    EXPECT_EQ(img->drawColor().a, 0.5f);

    button->colors.fadeDuration = 0;
    button->SetInteractable(true);
    // No frame runs between enabling and this check, so the tint must change inside the call. It
    // goes to highlighted, not normal, because the mouse still rests at (160, 160).
    EXPECT_EQ(img->canvasTint(), button->colors.highlightedColor) << "no fade time: at once";
}

// The first half sets values from code, the second moves the pointer. The bar spans x 100 to 400 +
// 100 = 500, so each unit of the 0 to 10 range is 40 px.
TEST_F(UiControlsTest, SliderClampsItsValueAndFollowsThePointer) {
    GameObject* go = MakeRectAt(&canvas->transform(), "Slider", {100, 100, 400, 40});
    Slider* slider = go->AddComponent<Slider>();
    GameObject* fillArea = GameObject::CreateUI("FillArea", &go->transform());
    fillArea->rectTransform()->Stretch();
    Image* fill = GameObject::CreateUI("Fill", &fillArea->transform())->AddComponent<Image>();
    // A size delta is added to the span between the anchors, so anything but zero would spoil the
    // exact fill widths checked below.
    fill->rectTransform().SetSizeDelta({0, 0});
    slider->fillRect = &fill->rectTransform();
    go->AddComponent<Image>();  // the bar's background takes the hits
    std::vector<float> reported;
    slider->onValueChanged.Add([&](float v) { reported.push_back(v); });

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->SetValue(25);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(Canvas::PixelRect(fill->rectTransform()), (Rect{100, 100, 400, 40}));
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // A quarter of the 400 px bar: 2.5 / 10 * 400 = 100.
    EXPECT_EQ(Canvas::PixelRect(fill->rectTransform()), (Rect{100, 100, 100, 40}));
    slider->wholeNumbers = true;
    slider->SetValue(6.6f);
    EXPECT_EQ(slider->value(), 7);
    slider->SetValue(7);
    EXPECT_EQ(reported, (std::vector<float>{10, 2.5f, 7})) << "an unchanged value is not reported";
    slider->SetValueWithoutNotify(1);
    // Checked before the pointer part, whose value changes would add entries of their own.
    EXPECT_EQ(reported.size(), 3u);

    slider->wholeNumbers = false;
    // (400 - 100) / 400 = 0.75, hence 7.5. Whole numbers had to be switched off first, or the
    // value would be rounded.
    Press({400, 120});  // three quarters along
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    test::Move({200, 120});  // no drag threshold for a slider: it follows at once
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // Far left of the bar: the drag still holds the slider, and the value is clamped to the
    // minimum.
    test::Move({-300, 120});
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    Release({-300, 120});
    engine.RunFrames(1);
}

// A 500 x 400 view over content 1000 high, which leaves 600 px to scroll. The content's anchored y
// therefore runs from 0 (top showing) to 600 (bottom showing).
class ScrollRectTest : public UiControlsTest {
protected:
    ScrollRectTest() {
        Image* view = MakeImageAt(&canvas->transform(), "View", {0, 0, 500, 400});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        content = MakeRectAt(&view->transform(), "Content", {0, 0, 500, 1000})->rectTransform();
        scroll->content = content;
        scroll->horizontal = false;
    }
    // Presses at one point and moves to the other in equal steps, one frame each. It does not
    // release, so a caller can check the held state first and must call Release itself.
    void Drag(Vector2 from, Vector2 to, int steps) {
        Press(from);
        engine.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            // Starts at step 1 because the press already put the pointer at the start; the last
            // step lands exactly on the end point.
            test::Move(Vector2::Lerp(from, to, i / float(steps)));
            engine.RunFrames(1);
        }
    }
    ScrollRect* scroll;
    RectTransform* content;
};

// The position is 1 - y / 600, so 1 is the top and 0 the bottom: y = 300 gives 0.5.
TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "content starts at the top";
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600) << "moved up by the hidden 600";
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
}

// Leaves movementType at its default, unlike the elastic test. The first drag ends at the bottom,
// which gives the second one room to glide back up the range.
TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdgesAndGlidesAfterAFlick) {
    Drag({250, 300}, {250, -2000}, 10);  // far more than the 600 that can scroll
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600) << "held at the bottom edge while dragging";
    Release({250, -2000});
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600) << "no glide past the edge";
    EXPECT_EQ(scroll->velocity(), Vector2{});

    Drag({250, 100}, {250, 160}, 1);  // begins the drag
    Drag({250, 160}, {250, 360}, 4);  // 200 px down in four quick frames
    Release({250, 360});
    engine.RunFrames(1);
    float atRelease = content->anchoredPosition().y;
    // The finger moved towards larger pixel y, which is downwards, so the content's y and its
    // velocity go negative.
    EXPECT_LT(scroll->velocity().y, 0) << "still moving down";
    engine.RunFrames(20);
    float later = content->anchoredPosition().y;
    EXPECT_LT(later, atRelease) << "it glides on";
    engine.RunFrames(600);
    EXPECT_EQ(scroll->velocity(), Vector2{}) << "and comes to rest";
    EXPECT_GE(content->anchoredPosition().y, -1e-3f) << "never past the top (within the edge tolerance)";
}

TEST_F(ScrollRectTest, ElasticContentSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Drag({250, 100}, {250, 130}, 1);
    Drag({250, 130}, {250, 330}, 4);  // pulls the top 200 down into the view
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200) << "resists the pull";
    Release({250, 330});
    engine.RunFrames(120);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

// One field goes through three edits, ended by enter, by escape and by a tap elsewhere. Each edit
// starts from the text the previous one left.
TEST_F(UiControlsTest, InputFieldEditsAtTheCaretAndReportsTheEnd) {
    Image* box = MakeImageAt(&canvas->transform(), "Field", {100, 100, 400, 80});
    Text* label = GameObject::CreateUI("Text", &box->transform())->AddComponent<Text>();
    label->rectTransform().Stretch();
    Text* hint = GameObject::CreateUI("Placeholder", &box->transform())->AddComponent<Text>();
    hint->SetText("Name");
    InputField* field = box->gameObject().AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 5;
    field->SetTextWithoutNotify("");
    std::vector<std::string> changes, ends;
    field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

    Tap(engine, {150, 140});
    EXPECT_TRUE(field->isFocused());
    // Queued input is handled by the next frame, so each check follows a RunFrames call.
    Input::QueueText("héllo world");
    engine.RunFrames(1);
    EXPECT_EQ(field->text(), "héllo") << "cut at five characters";
    EXPECT_EQ(label->text(), "héllo");
    EXPECT_FALSE(hint->enabled());
    Input::QueueKey({Key::Left, true});
    Input::QueueKey({Key::Left, false});
    engine.RunFrames(1);
    Input::QueueKey({Key::Left, true});
    Input::QueueKey({Key::Left, false});
    engine.RunFrames(1);
    // Two steps left from the end put the caret at "hél|lo", so this removes the first l and
    // leaves "hé|lo".
    Input::QueueKey({Key::Backspace, true});
    engine.RunFrames(1);
    EXPECT_EQ(field->text(), "hélo") << "deleted before the caret";
    // The key goes up before it goes down again, which makes this a second press. It removes the é
    // before the caret.
    Input::QueueKey({Key::Backspace, false});
    Input::QueueKey({Key::Backspace, true});
    engine.RunFrames(1);
    EXPECT_EQ(field->text(), "hlo") << "a two-byte character goes as one";
    Input::QueueKey({Key::Enter, true});
    engine.RunFrames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"hlo"}));

    Tap(engine, {150, 140});
    Input::QueueText("!");
    engine.RunFrames(1);
    Input::QueueKey({Key::Escape, true});
    engine.RunFrames(1);
    EXPECT_EQ(field->text(), "hlo") << "escape puts the text back";
    EXPECT_EQ(ends.back(), "hlo");

    Tap(engine, {150, 140});
    Input::QueueText("x");
    engine.RunFrames(1);
    Tap(engine, {800, 800});  // elsewhere
    engine.RunFrames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "hlox");
    // Putting the text back on escape counts as a change (the second "hlo"), while enter adds no
    // entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"héllo", "hélo", "hlo", "hlo!", "hlo", "hlox"}));
}

}  // namespace
}  // namespace lw
