/*
 * Checks the controller that switches tutorial elements on and off, and then the single hints'
 * animations. The controller tests build elements from counting hints, run a frame so that
 * everything is hidden, and then invoke level events or call the controller directly. The hint
 * tests set up a hint on an inactive object, switch it on to start the motion, and sample it at
 * chosen times. Those times lie on or near the ends of a phase, so changing a duration means
 * working out the sample times again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "support/UiTestSupport.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialTestSupport.h"
#include "tutorial/Tutorial_HoldToMove.h"
#include "tutorial/Tutorial_Swipe.h"
#include "tutorial/Tutorial_TapToPlay.h"
#include "tutorial/Tutorial_TypeText.h"

namespace lw {
namespace {

// A hint that only counts how often it was played.
class CountingHint : public TutorialItem {
public:
    int plays = 0;
    // Leaves the object's active state alone, so whatever On() reports is the controller's doing.
    void Play() override { ++plays; }
};

class TutorialControllerTest : public ::testing::Test {
protected:
    // The level events are static, so handlers from one test's controller would otherwise still be
    // called in the next test.
    ~TutorialControllerTest() override {
        GameC::onLevelLoad.RemoveAll();
        GameC::onLevelStart.RemoveAll();
        GameC::onLevelUnload.RemoveAll();
    }
    // The object is switched off before the hint is added, so a hint found active later was
    // switched on by the controller.
    CountingHint* Hint(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go->AddComponent<CountingHint>();
    }
    // A controller with one element per entry; each element holds one hint.
    TutorialController* Controller(std::vector<TutorialElement> elements) {
        // The elements are handed over inside the batch's scope, before any frame runs. The tests
        // then run one frame, after which all elements are hidden.
        ActivationBatch batch;
        auto* c = GameObject::Create("Tutorial")->AddComponent<TutorialController>();
        c->tutorialItems = std::move(elements);
        return c;
    }
    // A cap of -1 means no limit: an element made with the default still shows at level 7. A cap
    // of 0 or more would be a real level.
    static TutorialElement Element(CountingHint* h, const char* tag, TutorialEvent on, TutorialEvent off,
                                   int cap = -1) {
        TutorialElement e;
        e.items.emplace_back(h);
        e.tag = tag;
        e.activateEvent = on;
        e.deactivateEvent = off;
        e.levelCap = cap;
        return e;
    }
    // Reads the object's own flag, which is the one the controller switches.
    static bool On(CountingHint* h) { return h->gameObject().activeSelf(); }
    test::TutorialWorld world;
};

TEST_F(TutorialControllerTest, ALevelCapShowsTheElementUpToItsLevelAndNeverPastIt) {
    CountingHint* capped = Hint("Capped");
    CountingHint* open = Hint("Open");
    Controller({Element(capped, "Capped", TutorialEvent::LevelLoad, TutorialEvent::LevelStart, 3),
                Element(open, "Open", TutorialEvent::LevelLoad, TutorialEvent::LevelStart)});
    world.engine.RunFrames(1);
    EXPECT_FALSE(On(capped)) << "everything starts hidden";
    // The cap is inclusive: with a cap of 3, levels 1, 2 and 3 show the element while 4 and 7 do
    // not. That gives three showings, which is the play count checked at the end.
    for (int level : {1, 2, 3, 4, 7}) {
        GameC::onLevelLoad.Invoke(level);
        EXPECT_EQ(On(capped), level <= 3) << "level " << level;
        EXPECT_TRUE(On(open)) << "level " << level;
        // Hides both elements between levels, so each load is a fresh showing and not a repeat on
        // an element that is already up.
        GameC::onLevelStart.Invoke();
        EXPECT_FALSE(On(capped));
        EXPECT_FALSE(On(open));
    }
    EXPECT_EQ(capped->plays, 3) << "each showing plays the hint from its start";
}

TEST_F(TutorialControllerTest, EventsSwitchElementsOnAndOff) {
    CountingHint* onStart = Hint("OnStart");
    CountingHint* same = Hint("Same");
    CountingHint* manual = Hint("Manual");
    TutorialController* c =
        Controller({Element(onStart, "Start", TutorialEvent::LevelStart, TutorialEvent::Manual),
                    Element(same, "Same", TutorialEvent::LevelLoad, TutorialEvent::LevelLoad),
                    Element(manual, "Manual", TutorialEvent::Manual, TutorialEvent::LevelStart)});
    world.engine.RunFrames(1);
    GameC::onLevelLoad.Invoke(1);
    EXPECT_FALSE(On(same)) << "switched on and off by one signal, in the order added: it ends up off";
    // The hint was played once, which proves it was switched on before the same signal switched it
    // off again.
    EXPECT_EQ(same->plays, 1);
    EXPECT_FALSE(On(manual)) << "a manual element waits to be asked";
    GameC::onLevelStart.Invoke();
    EXPECT_TRUE(On(onStart));
    // This element has a manual switch-off, and nothing asked for it. The unload must clear it all
    // the same, or the hint would stay up into the next level.
    GameC::onLevelUnload.Invoke();
    EXPECT_FALSE(On(onStart)) << "a manually switched-off element goes when its level unloads";
    // The index is the element's place in the list given to the controller, counted from 0, so 2
    // is the manual one.
    EXPECT_TRUE(c->ActivateTutorial(2));
    EXPECT_TRUE(On(manual));
    GameC::onLevelStart.Invoke();
    EXPECT_FALSE(On(manual));
}

TEST_F(TutorialControllerTest, TagsPickTheFirstElementAndAnUnknownNameOrIndexChangesNothing) {
    CountingHint* first = Hint("First");
    CountingHint* second = Hint("Second");
    TutorialController* c =
        Controller({Element(first, "Welcome", TutorialEvent::Manual, TutorialEvent::Manual),
                    Element(second, "Welcome", TutorialEvent::Manual, TutorialEvent::Manual)});
    world.engine.RunFrames(1);
    EXPECT_TRUE(c->ActivateTutorial("Welcome"));
    EXPECT_TRUE(On(first));
    EXPECT_FALSE(On(second)) << "only the first element with the tag";
    // The capture is in place before the failing calls, so that it holds their messages. The texts
    // below are matched letter for letter, including their spelling and the name that was asked
    // for.
    LogCapture log;
    EXPECT_FALSE(c->ActivateTutorial("welcome")) << "tags are case-sensitive";
    EXPECT_FALSE(c->DeactivateTutorial("Nope"));
    EXPECT_TRUE(log.Contains("No such tutorail as 'welcome' was found to activate"));
    EXPECT_TRUE(log.Contains("No such tutorail as 'Nope' was found to deactivate"));
    EXPECT_TRUE(On(first)) << "nothing changed";
    // With two elements the valid indexes are 0 and 1, so 2 is the first one past the end. A bad
    // index is refused with false and leaves the shown element as it was.
    for (int bad : {-1, 2, 40}) {
        EXPECT_FALSE(c->ActivateTutorial(bad)) << bad;
        EXPECT_FALSE(c->DeactivateTutorial(bad)) << bad;
    }
    EXPECT_TRUE(On(first));
    EXPECT_FALSE(On(second));
    c->HideAll();
    EXPECT_FALSE(On(first));
}

// Both rows type the five letters of "Hello" with time = 1. FullTime spreads that second over the
// line, so a letter comes every 1 / 5 = 0.2 s and the line is whole at 1 s. TimeForEachChar spends
// a second on each letter, so it is whole at 5 s.
struct TypeCase {
    TimeType type;
    double firstLetterAt;
    double wholeAt;
};

TEST_F(TutorialControllerTest, TypedTextAppearsLetterByLetterAtItsPace) {
    for (TypeCase tc :
         {TypeCase{TimeType::FullTime, 0.2, 1.0}, TypeCase{TimeType::TimeForEachChar, 1.0, 5.0}}) {
        Canvas* canvas = test::MakeCanvas();
        GameObject* go = GameObject::CreateUI("Line", &canvas->transform());
        // The object stays off until the label, time and type are set, because switching it on is
        // what clears the label and starts the typing.
        go->SetActive(false);
        auto* label = go->AddComponent<Text>();
        label->SetText("Hello");
        auto* typed = go->AddComponent<TutorialUI::Tutorial_TypeText>();
        typed->text = label;
        typed->time = 1;
        typed->timeType = tc.type;
        go->SetActive(true);
        EXPECT_EQ(label->text(), "") << "cleared at once";
        const double step = tc.firstLetterAt;  // between two letters
        // Samples fall halfway between two letters, so a frame more or less does not matter. With
        // a step of 0.2 s they are taken at 0.1, 0.3, 0.9 and 1.1 s, giving nothing, "H", "Hell"
        // and "Hello".
        world.engine.RunSeconds(step * 0.5);
        EXPECT_EQ(label->text(), "");
        world.engine.RunSeconds(step);  // 1.5 steps in
        EXPECT_EQ(label->text(), "H");
        world.engine.RunSeconds(tc.wholeAt - step * 2);  // half a step before the end
        EXPECT_EQ(label->text(), "Hell");
        world.engine.RunSeconds(step);
        EXPECT_EQ(label->text(), "Hello");
        // Shown again halfway through a line: the whole line types again, not the half that stood.
        go->SetActive(false);
        go->SetActive(true);
        // Two and a half steps leave "He" in the label. The next showing must still type "Hello",
        // so the component has to remember the full line and not take whatever the label holds
        // when it is switched on.
        world.engine.RunSeconds(step * 2.5);
        go->SetActive(false);
        EXPECT_EQ(label->text(), "He");
        go->SetActive(true);
        world.engine.RunSeconds(tc.wholeAt + step * 0.5);
        EXPECT_EQ(label->text(), "Hello");
        // The line is a child of the canvas and goes with it, so the next row starts from new
        // objects.
        Destroy(&canvas->gameObject());
        world.engine.RunFrames(1);
    }
}

TEST_F(TutorialControllerTest, TheTapHintPulsesItsRingAndHandAndStopsWhenHidden) {
    Canvas* canvas = test::MakeCanvas();
    GameObject* go = GameObject::CreateUI("Tap", &canvas->transform());
    go->SetActive(false);
    GameObject* hand = GameObject::CreateUI("Hand", &go->transform());
    Image* ring = GameObject::CreateUI("Ring", &go->transform())->AddComponent<Image>();
    auto* tap = go->AddComponent<TutorialUI::Tutorial_TapToPlay>();
    tap->hand = hand->rectTransform();
    tap->circle = ring;
    // One pulse is 0.5 s out and 0.5 s back. The ring is therefore clear at 0.5 s and opaque again
    // at 1 s, with the hand at 0.9 and 1.0 of its size at the same moments.
    tap->moveTime = 0.5f;
    go->SetActive(true);
    EXPECT_EQ(ring->color.a, 1);
    world.engine.RunSeconds(0.5);
    EXPECT_NEAR(ring->color.a, 0, 0.02) << "faded out over moveTime";
    EXPECT_NEAR(hand->transform().localScale().x, 0.9f, 0.01f) << "pressed down";
    world.engine.RunSeconds(0.5);
    EXPECT_NEAR(ring->color.a, 1, 0.02) << "and back";
    EXPECT_NEAR(hand->transform().localScale().x, 1.0f, 0.01f);
    // Stops halfway through a fade, when the alpha is changing. Hints that kept running while
    // hidden would show a different value 0.3 s later.
    world.engine.RunSeconds(0.25);
    go->SetActive(false);
    const float frozen = ring->color.a;
    world.engine.RunSeconds(0.3);
    EXPECT_EQ(ring->color.a, frozen) << "hidden, it stops";
}

}  // namespace
}  // namespace lw

namespace lw {
namespace {

// The order of the members matters: the canvas is created by its initializer, so the world has to
// be built before it.
class HandHintTest : public ::testing::Test {
protected:
    test::TutorialWorld world;
    Canvas* canvas = test::MakeCanvas();
};

// The hand rests at x = 100 and moves 150 to either side, so the right flick ends at 250 and the
// left one at -50. Each takes half of moveTime, 0.5 s. The samples come at 0.45, 0.55 and 0.95 s:
// late in the first flick, early in the second and late in the second.
TEST_F(HandHintTest, TheSwipeFlicksRightThenLeftFadingEachTime) {
    GameObject* go = GameObject::CreateUI("Swipe", &canvas->transform());
    go->SetActive(false);
    Image* hand = GameObject::CreateUI("Hand", &go->transform())->AddComponent<Image>();
    // The rest position is away from zero, so the test also shows that the flick is measured from
    // where the hand was placed. The y of 50 must not change.
    hand->rectTransform().SetAnchoredPosition({100, 50});
    auto* swipe = go->AddComponent<TutorialUI::Tutorial_Swipe>();
    swipe->hand = hand;
    swipe->moveTime = 1;
    swipe->halfDistance = 150;
    go->SetActive(true);
    world.engine.RunSeconds(0.45);  // near the end of the first flick (moveTime / 2)
    EXPECT_GT(hand->rectTransform().anchoredPosition().x, 230);
    EXPECT_NEAR(hand->rectTransform().anchoredPosition().y, 50, 1e-3);
    EXPECT_LT(hand->color.a, 0.5f) << "fading as it goes";
    world.engine.RunSeconds(0.1);
    EXPECT_LT(hand->rectTransform().anchoredPosition().x, 120) << "back at rest at once, flicking left";
    EXPECT_GT(hand->color.a, 0.9f) << "opaque again for the next flick";
    world.engine.RunSeconds(0.4);
    EXPECT_LT(hand->rectTransform().anchoredPosition().x, -30) << "to the left of its rest";
}

// The samples follow the phases one by one: pressed at 0.25 s, right end at 0.75 s, left end at
// 1.75 s, back at rest at 2.25 s and released at 2.5 s. Crossing from 250 to -250 takes the full
// moveTime of 1 s, while the way out and the way back cover half that distance in half that time.
TEST_F(HandHintTest, HoldAndDragPressesDragsAcrossAndComesBack) {
    GameObject* go = GameObject::CreateUI("Hold", &canvas->transform());
    go->SetActive(false);
    GameObject* hand = GameObject::CreateUI("Hand", &go->transform());
    auto* hold = go->AddComponent<TutorialUI::Tutorial_HoldToMove>();
    hold->hand = hand->rectTransform();
    hold->pressTime = 0.25f;
    hold->moveTime = 1;
    hold->interval = 0.5f;
    hold->halfDistance = 250;
    go->SetActive(true);
    world.engine.RunSeconds(0.25);
    EXPECT_NEAR(hand->transform().localScale().x, 0.8f, 0.01f) << "pressed";
    world.engine.RunSeconds(0.5);
    EXPECT_NEAR(hand->rectTransform()->anchoredPosition().x, 250, 1);
    world.engine.RunSeconds(1);
    EXPECT_NEAR(hand->rectTransform()->anchoredPosition().x, -250, 1);
    world.engine.RunSeconds(0.5);
    EXPECT_NEAR(hand->rectTransform()->anchoredPosition().x, 0, 1) << "back at rest";
    world.engine.RunSeconds(0.25);
    EXPECT_NEAR(hand->transform().localScale().x, 1.0f, 0.01f) << "let go";
}

}  // namespace
}  // namespace lw
