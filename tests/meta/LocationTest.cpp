/*
 * Checks how the map screen picks a location by swipe and how its cards show which locations are
 * open. The swipe rule is tested first as a plain function, without an engine. The fixture tests
 * then build cards by hand, attach them to a controller, run a frame or two to start it and
 * compare the cards with the save document. Card state and selection both end up in that document,
 * so it is read back along with the objects.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "meta/LocationScrolling.h"
#include "meta/LocationUI.h"
#include "meta/LocationUnlockController.h"
#include "meta/MetaTestSupport.h"

namespace lw {
namespace {

TEST(LocationSwipes, OnlySidewaysSwipesOnTheMapScreenAfterTheTutorialToggle) {
    struct Case {
        const char* what;
        int from;
        SwipeDirection d;
        bool core, onMap;
        int expected;
    };
    // With two locations a sideways swipe means the other one, whichever its direction: 0 goes to
    // 1 and 1 back to 0. In the last four rows a vertical swipe, another screen or a pending core
    // tutorial leaves the index as it was.
    for (Case c : {Case{"left", 0, SwipeDirection::Left, false, true, 1},
                   Case{"right toggles too", 0, SwipeDirection::Right, false, true, 1},
                   Case{"back", 1, SwipeDirection::Left, false, true, 0},
                   Case{"up", 0, SwipeDirection::Up, false, true, 0},
                   Case{"down", 1, SwipeDirection::Down, false, true, 1},
                   Case{"another screen", 0, SwipeDirection::Left, false, false, 0},
                   Case{"core tutorial", 0, SwipeDirection::Left, true, true, 0}})
        EXPECT_EQ(LocationScrolling::AfterSwipe(c.from, c.d, c.core, c.onMap), c.expected) << c.what;
}

class LocationTest : public ::testing::Test, public test::MetaFixture {
protected:
    // The width of 800 matters to the scrolling test, which derives card positions from it. The
    // hint is a child object of its own, so it can be switched off while the card stays visible.
    LocationUI* Card(const char* name) {
        GameObject* go = GameObject::CreateUI(name);
        auto* card = go->AddComponent<LocationUI>();
        card->rect = go->rectTransform();
        card->rect->SetSizeDelta({800, 1000});
        card->locationImg = go->AddComponent<Image>();
        card->locationUnlocked = "open";
        card->locationLocked = "padlock";
        card->playToUnlock = GameObject::CreateUI("Hint", &go->transform());
        return card;
    }
};

TEST_F(LocationTest, ANewSaveGetsTwoLocationsAndAnOpeningShowsAtOnce) {
    LocationUI* first = Card("Vale");
    LocationUI* second = Card("Reach");
    auto* unlock = GameObject::Create("Unlock")->AddComponent<LocationUnlockController>();
    unlock->locs = {first, second};
    engine.RunFrames(1);
    auto& list = data().Locations.locations;
    // Stops the test on a wrong size, because the lines below index both entries.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].isOpen.Value());
    EXPECT_FALSE(list[1].isOpen.Value());
    EXPECT_FALSE(first->locked());
    EXPECT_TRUE(second->locked());
    EXPECT_TRUE(second->playToUnlock->activeSelf());
    EXPECT_EQ(second->locationImg->sprite, "padlock");
    // No frame runs after this: the card follows the stored value itself.
    list[1].isOpen.SetValue(true);
    EXPECT_FALSE(second->locked());
    EXPECT_FALSE(second->playToUnlock->activeSelf());
    // Index 2 is one past the end and -1 lies before the start; both count as closed instead of
    // reading outside the list.
    EXPECT_FALSE(LocationUnlockController::IsOpen(data().Locations, 2));
    EXPECT_FALSE(LocationUnlockController::IsOpen(data().Locations, -1));
}

// Swipes are ignored while the core tutorial is pending, so the test switches it off first.
TEST_F(LocationTest, SwipesMoveTheCardsAndSelectTheLocationUntilTheNextMenu) {
    data().FTUE.CoreFTUE.SetValue(false);
    auto* scroll = GameObject::Create("Scroll")->AddComponent<LocationScrolling>();
    scroll->locs = {Card("Vale"), Card("Reach")};
    scroll->offset = 40;
    scroll->locChangeTime = 0.5f;
    // Starts at a value that is no location, so that the 0 seen after the first frames proves that
    // the event was raised at start-up.
    int raised = -1;
    scroll->onWorldChange.Add([&](int id) { raised = id; });
    engine.RunFrames(2);
    EXPECT_EQ(raised, 0);
    // The next card stands one card width plus the offset to the right: 800 + 40 = 840. After the
    // swipe the first card is the same distance to the left.
    EXPECT_FLOAT_EQ(scroll->locs[1]->rect->anchoredPosition().x, 840);
    scroll->OnSwipe(SwipeDirection::Left);
    // Slightly longer than locChangeTime, so the cards have come to rest before their positions
    // are compared.
    engine.RunSeconds(0.6);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(data().Game.Level.Value(), 1);
    EXPECT_NEAR(scroll->locs[0]->rect->anchoredPosition().x, -840, 1e-3);
    EXPECT_NEAR(scroll->locs[1]->rect->anchoredPosition().x, 0, 1e-3);
    // Screen 2 is the map, and any swipe made on screen 0 must leave the selection alone.
    scroll->OnScreenChange(0);
    scroll->OnSwipe(SwipeDirection::Left);
    EXPECT_EQ(scroll->selected(), 1) << "not on the map screen";
    scroll->OnScreenChange(2);
    scroll->OnSwipe(SwipeDirection::Left);
    EXPECT_EQ(scroll->selected(), 0) << "a second swipe the same way comes back";
    // Selects location 1 again, so that the return to 0 at the menu load is a visible change.
    scroll->OnSwipe(SwipeDirection::Right);
    scroll->OnMenuLoad();
    EXPECT_EQ(scroll->selected(), 0);
    EXPECT_EQ(data().Game.Level.Value(), 0);
}

}  // namespace
}  // namespace lw
