/*
 * Checks how energy refills with time, how a play is paid, how a rewarded video tops it up and how
 * the play button turns a payment into a level load. Most tests write a total and the time of the
 * last refill step into the save, move the manual clock and read both values back after a call to
 * the controller. The fixture owns the settings, and the components point to them, so a test can
 * change a price after the components are made. The play button tests extend the same fixture with
 * scenes, a game controller and two locations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "game/LevelProviderManual.h"
#include "meta/EnergyController.h"
#include "meta/EnergySettings.h"
#include "meta/MetaTestSupport.h"
#include "meta/PlayButtonController.h"
#include "meta/RewardedController.h"
#include "services/FirebaseABHelper.h"
#include "services/IRewardedAds.h"

namespace lw {
namespace {

constexpr double kMinute = 60;

// The cap is 5, a play costs 1 and a unit takes 30 minutes unless a test changes it. MetaFixture
// is a base class, so the clock and the save exist before this constructor creates the controller.
class EnergyTest : public ::testing::Test, public test::MetaFixture {
protected:
    EnergyTest() {
        settings.maxEnergy = 5;
        settings.energyPerPlay = 1;
        settings.minutesPerEnergy = 30;
        energy = GameObject::Create("Energy")->AddComponent<EnergyController>();
        energy->settings = &settings;
    }
    GameData& game() { return data().Game; }
    // ExitTime serves as the moment from which the running refill period counts. The sign is
    // turned for In, so a positive argument lies in the past and a negative one in the future.
    void Set(int total, double stepSecondsAgo) {
        game().Energy.SetValue(total);
        game().ExitTime.SetValue(In(-stepSecondsAgo));
    }

    EnergySettings settings;
    EnergyController* energy = nullptr;
};

// Only whole periods of 30 minutes count: 95 minutes are three, so 2 becomes 5, while 29 minutes
// give nothing and 59.99 give one. From 4, 600 minutes would add twenty but stop at the cap of 5.
// A total of 7 is neither refilled nor cut down to the cap.
TEST_F(EnergyTest, RefillCountsWholePeriodsUpToTheCapAndLeavesTotalsAboveItAlone) {
    struct Case {
        int total;
        double minutesAgo;
        int expected;
    };
    // The last step is 190 years: about as far back as the wall clock (nanoseconds in 64 bits) reaches.
    for (Case c : {Case{2, 95, 5}, Case{2, 29, 2}, Case{2, 30, 3}, Case{7, 95, 7}, Case{7, 0, 7},
                   Case{4, 600, 5}, Case{0, 59.99, 1}, Case{0, 1e8, 5}}) {
        Set(c.total, c.minutesAgo * kMinute);
        energy->CalculateEnergy();
        EXPECT_EQ(game().Energy.Value(), c.expected)
            << c.total << " energy, step " << c.minutesAgo << " min ago";
    }
}

TEST_F(EnergyTest, APartPeriodCarriesOverToTheNextUnit) {
    Set(1, 65 * kMinute);  // two periods and five minutes
    energy->CalculateEnergy();
    EXPECT_EQ(game().Energy.Value(), 3);
    // The step moves on by the two periods used, not to the present, so five minutes stay on the
    // account. Moving it to now would lose them, and the unit due after 24 + 1 more minutes would
    // come late.
    EXPECT_NEAR(Now().SecondsSince(game().ExitTime.Value()), 5 * kMinute, 1e-3);
    clock->Advance(std::chrono::minutes(24));
    energy->CalculateEnergy();
    EXPECT_EQ(game().Energy.Value(), 3);
    clock->Advance(std::chrono::minutes(1));
    energy->CalculateEnergy();
    EXPECT_EQ(game().Energy.Value(), 4);
    // The unit was granted exactly when its period ended, so nothing is carried over and the next
    // one is a full 30 minutes away.
    EXPECT_NEAR(EnergyController::SecondsToNext(4, game().ExitTime.Value(), Now(), settings), 30 * kMinute,
                1e-3);
}

// A step that lies in the future is reset to now and grants nothing. Left as it was, it would hold
// back the refill until the clock had caught up, a whole year in the second case.
TEST_F(EnergyTest, AClockThatWentBackCountsAsNowAndAFarJumpForwardStopsAtTheCap) {
    struct Case {
        const char* what;
        double stepInFuture;  // seconds
    };
    for (Case c : {Case{"a minute", kMinute}, Case{"a year", 365 * 24 * 3600.0}}) {
        // Set takes seconds ago, so the minus puts the step into the future.
        Set(2, -c.stepInFuture);
        energy->CalculateEnergy();
        EXPECT_EQ(game().Energy.Value(), 2) << c.what;
        EXPECT_NEAR(Now().SecondsSince(game().ExitTime.Value()), 0, 1e-3) << c.what;
        // The next unit is one period from now, not from the future step.
        clock->Advance(std::chrono::minutes(30));
        energy->CalculateEnergy();
        EXPECT_EQ(game().Energy.Value(), 3) << c.what;
    }
    Set(2, 0);
    clock->Advance(std::chrono::hours(24 * 365 * 100));
    energy->CalculateEnergy();
    EXPECT_EQ(game().Energy.Value(), 5);
}

// The step is ten hours old, which is worth twenty periods. Paying from a full total has to
// restart it, or the next calculation would give the spent unit straight back.
TEST_F(EnergyTest, PayingFromTheCapStartsTheRefillClockAtThePayment) {
    Set(5, 10 * 3600.0);
    energy->OnPlay();
    EXPECT_EQ(game().Energy.Value(), 4);
    EXPECT_NEAR(Now().SecondsSince(game().ExitTime.Value()), 0, 1e-3);
    clock->Advance(std::chrono::minutes(29));
    energy->CalculateEnergy();
    EXPECT_EQ(game().Energy.Value(), 4);
}

TEST_F(EnergyTest, TheCounterShowsTotalOverMaximum) {
    Text* label = GameObject::CreateUI("Count")->AddComponent<Text>();
    energy->energyCount = label;
    Set(3, 0);
    engine.RunFrames(1);  // Start subscribes the counter to every change
    EXPECT_EQ(label->text(), "3/5");
    // The label follows the change with no frame in between, and a total above the maximum is
    // shown as it is.
    game().Energy.SetValue(9);
    EXPECT_EQ(label->text(), "9/5");
}

// Part seconds round up, so 59.2 shows as 1:00 and zero appears only when the time is over. The
// hours field comes in at 3600 seconds, and negative input shows as zero.
TEST(EnergyCountdown, Formats) {
    EXPECT_EQ(EnergyController::FormatCountdown(59.2), "1:00");
    EXPECT_EQ(EnergyController::FormatCountdown(719), "11:59");
    EXPECT_EQ(EnergyController::FormatCountdown(3600), "1:00:00");
    EXPECT_EQ(EnergyController::FormatCountdown(-5), "0:00");
}

// Ads that answer as told.
class FakeAds : public IRewardedAds {
public:
    bool ready = false;
    std::string askedFor;
    // Kept instead of called, so the test decides when the video ends and with which result, and
    // can answer more than once.
    std::function<void(bool)> pending;
    int shown = 0;
    bool IsRewardedReady(const std::string& placement) override {
        askedFor = placement;
        return ready;
    }
    void ShowRewarded(std::function<void(bool)> cb) override {
        ++shown;
        pending = std::move(cb);
    }
};

// A play costs 5 here, equal to the cap, so an earned video must lift 5 to 10, past the cap. The
// callback's false stands for a video that was not earned and leaves the total alone.
TEST_F(EnergyTest, ARewardedVideoGivesOnePlayPastTheCapOnlyWhenEarned) {
    settings.energyPerPlay = 5;
    FakeAds ads;
    auto* offer = GameObject::Create("Rewarded")->AddComponent<RewardedController>();
    offer->settings = &settings;
    offer->ads = &ads;
    Set(5, 0);
    offer->ShowRewardedAds(true);
    // The placement is asked about even though no video is ready, and its name carries the amount.
    EXPECT_EQ(ads.askedFor, "get_5_energy");
    EXPECT_EQ(ads.shown, 0) << "no video ready: nothing happens";
    ads.ready = true;
    offer->CheckAndShowRewardedAds();
    EXPECT_EQ(ads.shown, 0) << "the automatic offer waits until a play cannot be paid";
    offer->ShowRewardedAds(true);
    ASSERT_EQ(ads.shown, 1);
    ads.pending(false);
    EXPECT_EQ(game().Energy.Value(), 5);
    ads.pending(true);
    EXPECT_EQ(game().Energy.Value(), 10);
    // With 2 left a play at 5 cannot be paid, so now the automatic offer shows a video, the second
    // one in all.
    game().Energy.SetValue(2);
    offer->CheckAndShowRewardedAds();
    EXPECT_EQ(ads.shown, 2);
}

// The offer's own ads pointer stays unset and no current layer is registered. Zero energy is the
// state in which the automatic offer would want to show a video, so the call really exercises the
// missing layer.
TEST_F(EnergyTest, WithoutAnAdsLayerTheOfflineAnswerIsNeverReady) {
    IRewardedAds::SetCurrent(nullptr);
    auto* offer = GameObject::Create("Rewarded")->AddComponent<RewardedController>();
    offer->settings = &settings;
    EXPECT_FALSE(offer->IsReady());
    Set(0, 0);
    offer->CheckAndShowRewardedAds();
    EXPECT_EQ(game().Energy.Value(), 0);
}

// The play button in a main scene with the game controller, so that a paid play loads a level.
class PlayButtonTest : public EnergyTest {
protected:
    // The scene names are filled in before levelsCount is taken from them. The location list is
    // replaced by hand to have index 0 open and index 1 closed, and the core tutorial is switched
    // off.
    PlayButtonTest() {
        FirebaseABHelper::Reset();
        FirebaseABHelper::Configure({});
        provider.menuScene = "Menu";
        provider.sceneFields = {"Vale", "Reach"};
        provider.levelsCount = provider.SceneCount();
        engine.scenes().Register(1, "Menu", [](Scene&) {});
        engine.scenes().Register(2, "Vale", [](Scene&) {});
        engine.scenes().Register(3, "Reach", [](Scene&) {});
        game_ = GameObject::Create("GameC")->AddComponent<GameC>();
        game_->levelProvider = &provider;
        GameC::onLevelLoad.Add([this](int) { ++loads; }, this);
        data().FTUE.CoreFTUE.SetValue(false);
        data().Locations.locations.clear();
        data().Locations.locations.emplace_back(true);
        data().Locations.locations.emplace_back(false);
        button = GameObject::Create("Play")->AddComponent<PlayButtonController>();
        button->settings = &settings;
        button->energyController = energy;
        button->onNotEnoughEnergy.Add([this] { ++offers; }, this);
    }
    // onLevelLoad is static and outlives the fixture, while its handler captures this. Without the
    // removal a later test's level load would call into a destroyed object. The reset keeps the
    // configuration from reaching other tests.
    ~PlayButtonTest() override {
        GameC::onLevelLoad.RemoveByKey(this);
        FirebaseABHelper::Reset();
    }

    LevelProviderManual provider;
    GameC* game_ = nullptr;
    PlayButtonController* button = nullptr;
    int loads = 0;
    int offers = 0;
};

// The first of the five taps takes both units and starts the wait; the others must neither pay nor
// count as refused. Zero offers at the end shows that they were ignored, since a refusal for lack
// of energy would have raised one.
TEST_F(PlayButtonTest, RepeatedTapsPayOnePlayAndLoadOneLevelAfterTheDelay) {
    settings.energyPerPlay = 2;
    Set(2, 0);
    for (int i = 0; i < 5; ++i) button->Play();
    EXPECT_EQ(game().Energy.Value(), 0);
    engine.RunFrames(20);  // a third of a second: still waiting
    EXPECT_EQ(loads, 0);
    engine.RunFrames(20);
    button->Play();
    engine.RunFrames(5);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(game().Energy.Value(), 0);
    EXPECT_EQ(offers, 0);
}

// Each refused tap raises its own offer, so a refusal does not leave the button blocked for the
// next one.
TEST_F(PlayButtonTest, TooLittleEnergyOrALockedLocationPaysNothing) {
    settings.energyPerPlay = 3;
    Set(2, 0);
    button->Play();
    button->Play();
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(game().Energy.Value(), 2);
    // Enough for three plays, so from here on only the location can be the reason for a refusal.
    game().Energy.SetValue(10);
    button->SetWorld(1);  // the second location, still closed
    button->Play();
    button->SetWorld(5);  // no such location
    button->Play();
    // A full second outlasts the wait before a level load, so a load started by mistake would be
    // counted by now.
    engine.RunFrames(60);
    EXPECT_EQ(game().Energy.Value(), 10);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(button->loading());
}

}  // namespace
}  // namespace lw
