// The menu tutorials in the running game's real menu: they start when their flags say, the finger and the
// veil's spotlight sit on the button each step waits for, presses elsewhere change nothing, the fuse
// tutorial takes the steps the powers call for, and a player who quits halfway finds the same powers, the
// same coins and the tutorial again from its first step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/MenuTestSupport.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "tutorial/EquipmentFTUEController.h"
#include "tutorial/FuseFTUEController.h"
#include "tutorial/PointerPlacement.h"
#include "ui/TabNavigation.h"

namespace lw {
namespace {

using test::Attack;
using test::Defence;
using test::kMenu;

std::string P(const std::string& rest) {
    return std::string(kMenu) + "/" + rest;
}

constexpr const char* kFinger = "Menu/Pointers/Finger";
constexpr const char* kHole = "Menu/TutorialVeil/Mask";
constexpr const char* kBackdrop = "Menu/TutorialVeil/Backdrop";

// A player between the first and the second tutorial level: one Water defence from the chest, the equip
// tutorial and the others pending.
SaveLoadData AfterTheFirstLevel(int coins) {
    SaveLoadData doc;
    SetQuietly(doc.FTUE.CoreIndexFTUE, 1);
    SetQuietly(doc.Game.Coins, coins);
    doc.Unequiped.defences = {Defence(Element::Water, 0, 20)};
    return doc;
}

// After the last tutorial level of the first course: only the fuse tutorial pending.
SaveLoadData BeforeTheFuse() {
    SaveLoadData doc;
    SetQuietly(doc.FTUE.CoreFTUE, false);
    SetQuietly(doc.FTUE.CoreIndexFTUE, 3);
    SetQuietly(doc.FTUE.EquipFTUE, false);
    SetQuietly(doc.FTUE.ElementFTUE, false);
    return doc;
}

class MenuTutorialsTest : public ::testing::Test {
protected:
    MenuTutorialsTest() { dir = test::FreshDir("tutorials"); }
    ~MenuTutorialsTest() override { std::filesystem::remove_all(dir); }

    static bool Shown(test::MenuGame& game, const std::string& path) {
        GameObject* go = game.Find(path);
        return go && go->activeInHierarchy();
    }
    // Where the finger's tip is, in screen pixels.
    static Vector2 Tip(test::MenuGame& game) {
        return Screen::CanvasToScreen(PointerPlacement::PivotPoint(*game.Find(kFinger)->rectTransform()));
    }
    static void TapAt(test::MenuGame& game, Vector2 at) {
        Input::QueuePointer({0, PointerPhase::Down, at});
        game.Frames(1);
        Input::QueuePointer({0, PointerPhase::Up, at});
        game.Frames(1);
    }
    // Taps where the finger points until the walk is over; answers how many taps it took (a walk that
    // needs more than `most` is stuck).
    static int FollowTheFinger(test::MenuGame& game, int most = 20) {
        int taps = 0;
        for (int frame = 0; frame < 3000; ++frame) {
            if (Shown(game, kFinger)) {
                if (++taps > most) return taps;
                game.Frames(1);  // the finger follows its button for a moment
                TapAt(game, Tip(game));
            } else if (!Shown(game, kHole) && !Shown(game, kBackdrop)) {
                return taps;
            }
            game.Frames(1);
        }
        return -1;
    }

    std::filesystem::path dir;
};

TEST_F(MenuTutorialsTest, TheEquipTutorialWalksThroughTheRealButtonsAndPressesElsewhereChangeNothing) {
    SaveLoadData doc = AfterTheFirstLevel(40);
    test::MenuGame game(dir, &doc);
    ASSERT_TRUE(game.ToMenu());
    EXPECT_EQ(game.Data().Game.Coins.Value(), 140) << "fewer than 100 coins: 100 more";
    ASSERT_TRUE(Shown(game, kFinger));
    ASSERT_TRUE(Shown(game, kHole));
    GameObject* powers = game.Find(P("TabBar/Powers"));
    const Rect tab = Canvas::PixelRect(*powers->rectTransform());
    const Rect hole = Canvas::PixelRect(*game.Find(kHole)->rectTransform());
    EXPECT_TRUE(hole.Contains(tab.Min()) && hole.Contains(tab.Max())) << "the spotlight is around the tab";
    EXPECT_NEAR(PointerPlacement::PivotPoint(*game.Find(kFinger)->rectTransform()).x, tab.Center().x, 1);

    // A press on the shop tab and on play, under the veil: the menu stays as it is.
    TabNavigation* tabs = MainMenuUI::registered()->tabNav;
    ASSERT_TRUE(game.Tap(P("TabBar/Shop")));
    ASSERT_TRUE(game.Tap(P("Screens/Map/PlayButton")));
    game.Frames(30);
    EXPECT_EQ(tabs->GetCurrentButtonId(), 2);
    EXPECT_EQ(game.engine().scenes().GetSceneByName("Menu") != nullptr, true);
    EXPECT_TRUE(Shown(game, kFinger)) << "still at the first step";

    EXPECT_EQ(FollowTheFinger(game), 4) << "powers tab, the card, EQUIP, the map tab";
    EXPECT_FALSE(game.Data().FTUE.EquipFTUE.Value());
    EXPECT_TRUE(game.Data().FTUE.ElementFTUE.Value()) << "the element tutorial waits for the next menu load";
    ASSERT_TRUE(game.Data().Equiped.defence);
    EXPECT_TRUE(game.Data().Unequiped.defences.empty());
    EXPECT_TRUE(game.Stored().Equiped.defence) << "written to the store at the end";
    EXPECT_EQ(tabs->GetCurrentButtonId(), 2) << "back on the map";
    EXPECT_FALSE(Shown(game, kBackdrop));
    EXPECT_FALSE(Shown(game, "Menu/Pointers/Narrator/Panel"));
    EXPECT_EQ(game.Data().Game.Coins.Value(), 140);
}

TEST_F(MenuTutorialsTest, QuittingHalfwayKeepsThePowersAndTheCoinsAndStartsTheTutorialAgain) {
    SaveLoadData doc = AfterTheFirstLevel(40);
    {
        test::MenuGame game(dir, &doc);
        ASSERT_TRUE(game.ToMenu());
        // The powers tab, the card, then EQUIP: the defence is in its slot on screen.
        for (int step = 0; step < 3; ++step) {
            for (int i = 0; i < 120 && !Shown(game, kFinger); ++i) game.Frames(1);
            game.Frames(1);
            TapAt(game, Tip(game));
        }
        game.Frames(20);
        EXPECT_TRUE(game.Find(P("Screens/Powers/Slots/Defence"))->GetComponent<PowerUI>()->power);
        EXPECT_FALSE(game.Data().Equiped.defence) << "not in the document before the tutorial's end";
        EXPECT_EQ(game.Data().Game.Coins.Value(), 140);
    }  // quit halfway
    test::MenuGame again(dir, nullptr);
    ASSERT_TRUE(again.ToMenu()) << "the menu first: the equip tutorial is still pending";
    EXPECT_TRUE(again.Data().FTUE.EquipFTUE.Value());
    EXPECT_EQ(again.Data().Game.Coins.Value(), 140) << "no second top-up";
    EXPECT_EQ(again.Data().Unequiped.defences.size(), 1u);
    EXPECT_FALSE(again.Data().Equiped.defence);
    auto* equip = again.Find("Menu/Tutorials")->GetComponent<EquipmentFTUEController>();
    EXPECT_EQ(equip->currentPart(), 0) << "from its first step";
    EXPECT_EQ(FollowTheFinger(again), 4);
    EXPECT_FALSE(again.Data().FTUE.EquipFTUE.Value());
    EXPECT_TRUE(again.Stored().Equiped.defence);
}

struct FuseCase {
    const char* name;
    std::vector<StoredDefenceSettings> listed;
    std::optional<StoredDefenceSettings> worn;
    int taps;           // 0: the tutorial does not show
    int grownRareness;  // of the defence worn at the end
};

TEST_F(MenuTutorialsTest, TheFuseTutorialTakesTheStepsThePowersCallFor) {
    const StoredDefenceSettings water = Defence(Element::Water, 0, 20);
    const std::vector<FuseCase> cases{
        {"three in the list", {water, water, water}, Defence(Element::Fire, 1, 30), 5, 1},
        {"two and the worn one", {water, water}, water, 11, 1},
        {"two unlike the worn one", {water, water}, Defence(Element::Earth, 0, 20), 0, 0},
        {"three at the top rareness",
         {Defence(Element::Water, 3, 80), Defence(Element::Water, 3, 80), Defence(Element::Water, 3, 80)},
         std::nullopt,
         0,
         -1},
    };
    for (const FuseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto caseDir = dir / std::to_string(&c - cases.data());
        std::filesystem::create_directories(caseDir);
        SaveLoadData doc = BeforeTheFuse();
        doc.Unequiped.defences = c.listed;
        doc.Equiped.defence = c.worn;
        test::MenuGame game(caseDir, &doc);
        ASSERT_TRUE(game.ToMenu());
        auto* fuse = game.Find("Menu/Tutorials")->GetComponent<FuseFTUEController>();
        if (c.taps == 0) {
            EXPECT_FALSE(fuse->running());
            EXPECT_FALSE(Shown(game, kBackdrop) || Shown(game, kHole)) << "nothing covers the menu";
            EXPECT_TRUE(game.Data().FTUE.FuseFTUE.Value()) << "still pending";
            continue;
        }
        EXPECT_EQ(static_cast<int>(fuse->parts.size()), c.taps);
        EXPECT_EQ(FollowTheFinger(game), c.taps);
        EXPECT_FALSE(game.Data().FTUE.FuseFTUE.Value());
        const SaveLoadData stored = game.Stored();
        ASSERT_TRUE(stored.Equiped.defence);
        if (c.grownRareness >= 0 && c.listed.size() == 2)
            EXPECT_EQ(stored.Equiped.defence->rareness.Value(), c.grownRareness) << "the grown one is worn";
        if (c.listed.size() == 3) {
            ASSERT_EQ(stored.Unequiped.defences.size(), 1u) << "three became one";
            EXPECT_EQ(stored.Unequiped.defences[0].rareness.Value(), c.grownRareness);
        }
    }
}

struct SwipeCase {
    const char* name;
    bool coreTutorial;
    bool secondOpen;
    int secondTopScore;
    bool shown;
};

TEST_F(MenuTutorialsTest, TheMapShowsTheSwipeHintOnceTheNextLocationIsOpenUntilTheFirstSwipe) {
    const SwipeCase cases[] = {
        {"open, never played", false, true, 0, true},
        {"still closed", false, false, 0, false},
        {"played there", false, true, 4, false},
        {"core tutorial running", true, true, 0, false},
    };
    const std::string hand = P("Screens/Map/LocationPlace/SwipeHint/Hand");
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto caseDir = dir / c.name;
        std::filesystem::create_directories(caseDir);
        SaveLoadData doc;
        test::PastTutorials(doc);
        SetQuietly(doc.FTUE.CoreFTUE, c.coreTutorial);
        doc.Locations.locations.emplace_back(true);
        doc.Locations.locations.emplace_back(c.secondOpen);
        SetQuietly(doc.Locations.locations[1].TopScore, c.secondTopScore);
        test::MenuGame game(caseDir, &doc);
        ASSERT_TRUE(game.ToMenu());
        EXPECT_EQ(Shown(game, hand), c.shown);
        EXPECT_EQ(Shown(game, P("Screens/Map/LocationPlace/SwipeHint/Line")), c.shown);
        if (!c.shown) continue;
        // The hint takes no presses: a swipe over it reaches the menu and changes the location.
        const Vector2 at = Input::ScreenPointOf(*game.Find(hand));
        Input::QueuePointer({0, PointerPhase::Down, at + Vector2{120, 0}});
        game.Frames(1);
        Input::QueuePointer({0, PointerPhase::Move, at});
        game.Frames(1);
        Input::QueuePointer({0, PointerPhase::Up, at - Vector2{120, 0}});
        game.Frames(30);
        EXPECT_EQ(game.Data().Game.Level.Value(), 1) << "on to the second location";
        EXPECT_FALSE(Shown(game, hand)) << "the swipe is learnt";
    }
}

}  // namespace
}  // namespace lw
