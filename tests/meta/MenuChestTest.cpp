/*
 * Checks the free chest of the menu: its countdown, the time spent away from the game, and the
 * powers it gives. The save holds the seconds left together with the moment they were written, and
 * the chest works out its present state from that pair and the clock. Tests therefore set the
 * clock or the stored pair first, then create the chest, whose first frame picks them up. Opening
 * draws powers into the save's unequipped lists and starts the next cooking.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/MenuChestController.h"
#include "meta/MenuChestRewardController.h"
#include "meta/MenuChestSettings.h"
#include "meta/MetaTestSupport.h"
#include "powers/AttackGenerator.h"
#include "util/Random.h"

namespace lw {
namespace {

constexpr double kHour = 3600;
constexpr double kYear = 365 * 24 * kHour;

// A cooking takes 43200 seconds, which is twelve hours, and a chest gives two to four powers of
// rareness 2 at most.
class MenuChestTest : public ::testing::Test, public test::MetaFixture {
protected:
    MenuChestTest() {
        settings.chestCookTime = 43200;
        settings.powerAmount = {2, 4};
        settings.maxRareness = 2;
        generator.baseCooldown = {4, 3};
    }
    // Everything is wired before the frame at the end, which starts the components. Stored values
    // and clock changes meant for the start have to be made before this call.
    MenuChestController* MakeChest() {
        GameObject* go = GameObject::Create("MenuChest");
        auto* chest = go->AddComponent<MenuChestController>();
        chest->settings = &settings;
        chest->timer = GameObject::CreateUI("Timer")->AddComponent<Text>();
        chest->chest = GameObject::CreateUI("Chest")->AddComponent<Button>();
        chest->shopTabMark = GameObject::CreateUI("Mark");
        auto* reward = go->AddComponent<MenuChestRewardController>();
        reward->settings = &settings;
        reward->generator = &generator;
        chest->reward = reward;
        engine.RunFrames(1);
        return chest;
    }
    // Writes the pair as if it had been saved that many seconds ago; the minus puts the moment
    // into the past.
    void Stored(double secondsLeft, double savedSecondsAgo) {
        data().Game.MenuChestTime.SetValue(static_cast<float>(secondsLeft));
        data().Game.TimeForChestCalc.SetValue(In(-savedSecondsAgo));
    }
    // A drawn power may be an attack or a defence, so only the sum of both lists gives the number
    // of powers.
    size_t Powers() { return data().Unequiped.attacks.size() + data().Unequiped.defences.size(); }

    MenuChestSettings settings;
    AttackGenerator generator;
};

// The time away is taken off the stored rest: 600 - 250 = 350, and 600 - 7200 stops at 0. A saving
// moment in the future counts as no time away, so 600 stays 600 and does not become 660. The
// result is also held to one cooking, which turns 1e9 into 43200.
TEST(MenuChestTime, RemainingTimeAfterTimeAwayNeverGrowsNorGoesNegative) {
    const DateTime now = *DateTime::ParseIso("2024-06-01T12:00:00+02:00");
    // The offset of 120 minutes matches the +02:00 of now, so both times are in the same zone and
    // differ only by the seconds asked for.
    auto at = [&](double secondsFromNow) {
        return DateTime::FromTicks(
            now.ticks() + static_cast<int64_t>(secondsFromNow * DateTime::kTicksPerSecond),
            DateTime::Kind::Local, 120);
    };
    struct Case {
        const char* what;
        double stored, savedAt, expected;
    };
    for (Case c :
         {Case{"saved 250 s ago", 600, -250, 350}, Case{"saved two hours ago", 600, -2 * kHour, 0},
          Case{"saved a minute in the future", 600, 60, 600},
          Case{"saved a year in the future", 600, kYear, 600},
          Case{"a hundred years away", 43200, -100 * kYear, 0},
          Case{"more stored than a cooking takes", 1e9, 0, 43200}, Case{"a negative store", -50, 0, 0}})
        EXPECT_DOUBLE_EQ(MenuChestController::RemainingAt(c.stored, at(c.savedAt), now, 43200), c.expected)
            << c.what;
}

// Part seconds are dropped, so 350.9 still shows 00:05:50. The day and its dot appear only from
// 86400 seconds on, and negative input shows as zero.
TEST(MenuChestTime, TimerShowsHoursMinutesSecondsWithDaysInFront) {
    EXPECT_EQ(MenuChestController::FormatTimer(350), "00:05:50");
    EXPECT_EQ(MenuChestController::FormatTimer(350.9), "00:05:50");
    EXPECT_EQ(MenuChestController::FormatTimer(43200), "12:00:00");
    EXPECT_EQ(MenuChestController::FormatTimer(86400 + 2 * 3600 + 3 * 60 + 4), "1.02:03:04");
    EXPECT_EQ(MenuChestController::FormatTimer(-1), "00:00:00");
}

// The fixture makes the save document at the clock's start, so advancing 43199 seconds before the
// chest exists leaves one second. The button and the tab mark have to change together with the
// text.
TEST_F(MenuChestTest, ANewGamesChestIsReadyTwelveHoursAfterTheDocumentWasMade) {
    clock->Advance(std::chrono::seconds(43199));
    MenuChestController* chest = MakeChest();
    EXPECT_FALSE(chest->ready());
    EXPECT_EQ(chest->timer->text(), "00:00:01");
    EXPECT_FALSE(chest->chest->IsInteractable());
    EXPECT_FALSE(chest->shopTabMark->activeSelf());
    clock->Advance(std::chrono::seconds(1));
    engine.RunFrames(1);
    EXPECT_TRUE(chest->ready());
    EXPECT_EQ(chest->timer->text(), "GET FREE!");
    EXPECT_TRUE(chest->chest->IsInteractable());
    EXPECT_TRUE(chest->shopTabMark->activeSelf());
}

// The stored 600 less 250 seconds away gives 350, and 50 more on the clock give 300.
TEST_F(MenuChestTest, TheCountdownResumesWhereTheTimeAwayLeftIt) {
    Stored(600, 250);
    MenuChestController* chest = MakeChest();
    EXPECT_EQ(chest->timer->text(), "00:05:50");
    clock->Advance(std::chrono::seconds(50));
    engine.RunFrames(1);
    EXPECT_EQ(chest->timer->text(), "00:05:00");
    // Writes the rest and the present moment together. If only the rest were renewed, the time
    // already taken off would be taken off again at the next start.
    chest->SaveTime();
    EXPECT_FLOAT_EQ(data().Game.MenuChestTime.Value(), 300);
    EXPECT_NEAR(Now().SecondsSince(data().Game.TimeForChestCalc.Value()), 0, 1e-3);
}

TEST_F(MenuChestTest, AReadyChestOpensOnceGivesItsPowersAndCooksAgain) {
    // A fixed seed makes the draw the same on each run.
    Random::InitState(3);
    Stored(600, 2 * kHour);
    MenuChestController* chest = MakeChest();
    ASSERT_TRUE(chest->ready());
    chest->Open();
    // The first call has already started the next cooking, so this one finds a chest that is not
    // ready.
    chest->Open();
    const size_t powers = Powers();
    EXPECT_GE(powers, 2u);
    EXPECT_LE(powers, 4u);
    EXPECT_FALSE(chest->ready());
    EXPECT_FLOAT_EQ(data().Game.MenuChestTime.Value(), 43200);
    EXPECT_FALSE(chest->shopTabMark->activeSelf());
    // The clock going back a year does not lengthen the cooking; twelve hours on it is ready again.
    clock->Advance(-std::chrono::hours(24 * 365));
    engine.RunFrames(1);
    // Saves while the clock is a year back, so the stored moment is early too. The year forward
    // then counts as 31,536,000 seconds, far more than the 43200 needed.
    chest->SaveTime();
    clock->Advance(std::chrono::hours(24 * 365));
    engine.RunFrames(1);
    EXPECT_TRUE(chest->ready());
    chest->Open();
    EXPECT_GT(Powers(), powers);
}

// Both lists are emptied before each of the fifty draws, so Powers counts that draw alone and can
// be compared with the returned list.
TEST_F(MenuChestTest, EveryDrawnPowerIsWithinTheRangesAndInTheSave) {
    Random::InitState(11);
    for (int i = 0; i < 50; ++i) {
        data().Unequiped.attacks.clear();
        data().Unequiped.defences.clear();
        // Returns the new powers and also adds them to the given save section, with no chest
        // object involved.
        auto made = MenuChestRewardController::DrawPowers(settings, generator, data().Unequiped);
        ASSERT_GE(made.size(), 2u);
        ASSERT_LE(made.size(), 4u);
        EXPECT_EQ(made.size(), Powers());
        for (const auto& a : data().Unequiped.attacks) EXPECT_LE(a.rareness.Value(), 2);
        for (const auto& d : data().Unequiped.defences) EXPECT_LE(d.rareness.Value(), 2);
    }
}

}  // namespace
}  // namespace lw
