/*
 * Builds the map's location cards and the shop chest in code under a bare canvas, using the real
 * asset data, and checks them against the fixture's save data. Input skips the pointer path:
 * swipes are raised on the controller's event and taps are direct Press calls. Time moves only
 * when a test advances the fixture's clock, and frames are run separately so that labels can catch
 * up.
 */
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include "content/GameScenes.h"
#include "content/LocationCards.h"
#include "content/ShopChest.h"
#include "content/UiBuilder.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/InputController.h"
#include "meta/LocationScrolling.h"
#include "meta/LocationUI.h"
#include "meta/MenuChestController.h"
#include "meta/MetaTestSupport.h"
#include "meta/PlayButtonController.h"

namespace lw {
namespace {

// The map screen's cards and the shop's chest as the menu places them, with the shipped designer data.
class MetaPlacesTest : public ::testing::Test, public test::MetaFixture {
protected:
    MetaPlacesTest() {
        RegisterGameAssetTypes(db);
        const AssetLoadResult loaded = db.LoadDirectory(test::AssetsDir());
        EXPECT_TRUE(loaded.ok) << loaded.error;
        AssetDatabase::SetCurrent(&db);
        canvas = UiBuilder::MakeCanvas("Canvas", 0);
    }
    // The body runs before members are destroyed, so the global pointer is cleared while db still
    // exists and never dangles.
    ~MetaPlacesTest() override { AssetDatabase::SetCurrent(nullptr); }
    // The name matters: the tests look up built children by path, such as LocationPlace/TopScore.
    Transform* Place(const char* name, Vector2 size) {
        GameObject* go = GameObject::CreateUI(name, &canvas->transform());
        UiBuilder::Place(go, {0.5f, 0.5f}, size);
        return &go->transform();
    }

    AssetDatabase db;
    Canvas* canvas = nullptr;
};

TEST_F(MetaPlacesTest, ASidewaysSwipeOnTheMapScreenPicksTheOtherLocationForPlay) {
    data().FTUE.CoreFTUE.SetValue(false);
    auto* input = GameObject::CreateUI("Touch", &canvas->transform())->AddComponent<InputController>();
    auto* play = GameObject::Create("Play")->AddComponent<PlayButtonController>();
    LocationScrolling* cards =
        LocationCardsBuilder::Build(Place("LocationPlace", {1000, 660}), play, input, 2);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->locs.size(), 2u);
    engine.RunFrames(2);
    EXPECT_FALSE(cards->locs[0]->locked());
    EXPECT_TRUE(cards->locs[1]->locked()) << "a new save's second location is closed";
    Text* score = canvas->transform().Find("LocationPlace/TopScore")->gameObject().GetComponent<Text>();
    EXPECT_EQ(score->text(), "Top Score:\nLoop 0/10");
    // Locations count from 0, so Left moves from 0 to 1. The card is still locked here, which
    // shows that a closed location can be selected.
    input->OnSwipe.Invoke(SwipeDirection::Left);
    EXPECT_EQ(data().Game.Level.Value(), 1);
    EXPECT_EQ(play->currentWorld(), 1);
    data().Locations.locations[1].TopScore.SetValue(4);
    data().Locations.locations[1].isOpen.SetValue(true);
    EXPECT_FALSE(cards->locs[1]->locked()) << "opened while shown";
    // A vertical swipe must leave the selection alone; only the Right swipe below returns to 0.
    input->OnSwipe.Invoke(SwipeDirection::Up);
    EXPECT_EQ(play->currentWorld(), 1);
    input->OnSwipe.Invoke(SwipeDirection::Right);
    EXPECT_EQ(play->currentWorld(), 0);
    // The 4 set above belongs to location 1, so location 0 must still read 0.
    EXPECT_EQ(score->text(), "Top Score:\nLoop 0/10");
}

TEST_F(MetaPlacesTest, TheShopChestCountsDownOpensOnceAndMarksTheShopTab) {
    Button* tab = GameObject::CreateUI("ShopTab", &canvas->transform())->AddComponent<Button>();
    MenuChestController* chest = ShopChestBuilder::Build(Place("ChestPlace", {1000, 1000}), tab);
    ASSERT_NE(chest, nullptr);
    // The wait is 12 hours, 43200 seconds, so 43199 leaves exactly one on the timer.
    clock->Advance(std::chrono::seconds(43199));
    engine.RunFrames(2);
    EXPECT_EQ(chest->timer->text(), "00:00:01");
    ASSERT_NE(chest->shopTabMark, nullptr);
    EXPECT_FALSE(chest->shopTabMark->activeSelf());
    chest->chest->Press();
    EXPECT_TRUE(data().Unequiped.attacks.empty() && data().Unequiped.defences.empty()) << "still cooking";
    clock->Advance(std::chrono::seconds(1));
    engine.RunFrames(1);
    EXPECT_EQ(chest->timer->text(), "GET FREE!");
    EXPECT_TRUE(chest->shopTabMark->activeSelf());
    chest->chest->Press();
    // The second press lands after the countdown has restarted, so it must add nothing. Powers are
    // counted after both presses.
    chest->chest->Press();
    const size_t powers = data().Unequiped.attacks.size() + data().Unequiped.defences.size();
    EXPECT_GE(powers, 2u);
    EXPECT_LE(powers, 4u);
    // No frame has run since the press, so the press itself must reset the label and hide the
    // mark.
    EXPECT_EQ(chest->timer->text(), "12:00:00");
    EXPECT_FALSE(chest->shopTabMark->activeSelf());
    engine.RunSeconds(1);
    Transform* box = chest->transform().Find("RewardBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->gameObject().activeSelf());
    // The box shows one child for each power added to the save, which began with none.
    EXPECT_EQ(box->Find("Powers")->childCount(), static_cast<int>(powers));
}

}  // namespace
}  // namespace lw
