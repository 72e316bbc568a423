/*
 * Runs an AdsHelper against a simulated ad network inside an Engine, so load delays, retry waits
 * and the ad countdown pass by running frames. The fixture boots the helper and can wait for a
 * loaded video. The cases then show, skip, close or fail it, and read the helper's public status
 * fields beside the network's load count and the viewer's show and hide counts.
 */
#include "services/AdsHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "services/IRewardedAds.h"
#include "services/SimulatedAdNetwork.h"

namespace lw {
namespace {

// Stands for the window's panel: counts what it was asked to show; the viewer closes by hand.
struct Viewer : AdPresenter {
    int shown = 0, hidden = 0;
    // False keeps the ad up after its reward until CloseAd is called, so a case can look at the
    // state between the reward and the close.
    bool closesItself = false;
    void ShowAd(const AdShowing&) override { ++shown; }
    void UpdateAd(const AdShowing&) override {}
    void HideAd() override { ++hidden; }
    bool ClosesItself() const override { return closesItself; }
};

class AdsHelperTest : public ::testing::Test {
protected:
    // The object is switched off before the component is added, so the network and the ad unit id
    // are in place when activation wakes the helper. The frame at the end lets it start.
    void Boot(SimulatedAdNetwork::Settings settings) {
        network = std::make_shared<SimulatedAdNetwork>(settings);
        network->SetPresenter(&viewer);
        GameObject* go = GameObject::Create("GameC");
        go->SetActive(false);
        ads = go->AddComponent<AdsHelper>();
        ads->network = network;
        ads->rewardedAdUnitId = "5e1c0b9a7d3f2468";
        go->SetActive(true);
        engine.RunFrames(1);
    }
    static SimulatedAdNetwork::Settings Quick() {
        SimulatedAdNetwork::Settings s;
        s.initDelaySeconds = 0;
        s.loadDelaySeconds = 0.5;
        s.adSeconds = 2;
        return s;
    }
    // Runs until a video is ready, at most `seconds`.
    bool WaitReady(double seconds = 5) {
        // The limit is engine time at 60 frames a second, so the default 5 allows 300 frames. A
        // video that is ready already costs no frame.
        for (int i = 0; i < seconds * 60; ++i) {
            if (ads->IsRewardedReady("get_5_energy")) return true;
            engine.RunFrames(1);
        }
        return false;
    }

    Engine engine;
    Viewer viewer;
    std::shared_ptr<SimulatedAdNetwork> network;
    AdsHelper* ads = nullptr;
};

TEST_F(AdsHelperTest, LoadFailuresAreTriedAgainAfterTwoFourAndEightSecondsThenTheCountStartsOver) {
    auto settings = Quick();
    settings.fillRate = 0;
    settings.loadDelaySeconds = 0;
    Boot(settings);
    std::vector<double> loadsAt;
    // The load that Boot's frame started counts as seen, so loadsAt holds the retries alone.
    int seen = network->loadsStarted();
    // Fifteen seconds of frames cover the 2 + 4 + 8 = 14 seconds of waits.
    for (int frame = 0; frame < 60 * 15 && loadsAt.size() < 4; ++frame) {
        if (ads->rewardedRetryAttempt == 3) network->settings().fillRate = 1;  // the fourth load is filled
        engine.RunFrames(1);
        if (network->loadsStarted() != seen) {
            seen = network->loadsStarted();
            loadsAt.push_back(Time::unscaledTime());
        }
    }
    ASSERT_EQ(loadsAt.size(), 3u) << "the first load, then one after each wait";
    EXPECT_NEAR(loadsAt[0] - 0, 2 + 1.0 / 60, 2.0 / 60);
    EXPECT_NEAR(loadsAt[1] - loadsAt[0], 4, 2.0 / 60);
    EXPECT_NEAR(loadsAt[2] - loadsAt[1], 8, 2.0 / 60);
    engine.RunFrames(2);
    // The filled load puts the count back to zero, so a later failure would wait 2 seconds again
    // and not 16.
    EXPECT_EQ(ads->rewardedRetryAttempt, 0);
    EXPECT_TRUE(ads->IsRewardedReady("get_5_energy"));
    EXPECT_EQ(ads->RewardedPlacement, "get_5_energy");
}

TEST_F(AdsHelperTest, AWatchedVideoPaysOnceAfterItsTimeAndTheNextOneLoads) {
    Boot(Quick());
    ASSERT_TRUE(WaitReady());
    int paid = 0;
    // An earned reward adds 1 and any other call adds 100, so a total of 1 proves a single call
    // that reported true.
    ads->ShowRewarded([&](bool earned) { paid += earned ? 1 : 100; });
    EXPECT_TRUE(ads->RewardedIsActive);
    EXPECT_EQ(viewer.shown, 1);
    engine.RunSeconds(1.5);
    EXPECT_EQ(paid, 0) << "no reward before the countdown ends";
    engine.RunSeconds(1);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads->RewardedIsActive);
    EXPECT_EQ(ads->rewardedStatus, "watched");
    EXPECT_TRUE(network->showing()) << "the viewer closes it";
    network->CloseAd();
    // Closing overwrites the status even after a reward, so "canceled" does not tell whether the
    // player was paid.
    EXPECT_EQ(ads->rewardedStatus, "canceled");
    EXPECT_EQ(viewer.hidden, 1);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(WaitReady()) << "the next video loads after the close";
}

TEST_F(AdsHelperTest, ClosedEarlyFailedOrNotLoadedNeverPays) {
    auto settings = Quick();
    Boot(settings);
    int calls = 0;
    auto count = [&](bool) { ++calls; };

    ads->ShowRewarded(count);  // still loading: nothing shows
    EXPECT_EQ(viewer.shown, 0);
    EXPECT_FALSE(ads->RewardedIsActive);

    ASSERT_TRUE(WaitReady());
    ads->ShowRewarded(count);
    engine.RunSeconds(1);
    network->CloseAd();  // skipped
    // The ad had one second left when it was closed. Running three shows that its countdown ended
    // with it, and gives the next video time to load.
    engine.RunSeconds(3);
    EXPECT_EQ(ads->rewardedStatus, "canceled");
    EXPECT_TRUE(ads->RewardedIsActive) << "a skipped video leaves its request standing";

    ASSERT_TRUE(WaitReady());
    // Changed once the video is ready, so the failure hits showing and not loading.
    network->settings().displayFailureRate = 1;
    const int loads = network->loadsStarted();
    ads->ShowRewarded(count);
    engine.RunFrames(2);
    EXPECT_GT(network->loadsStarted(), loads) << "a video that failed to show is replaced at once";
    EXPECT_EQ(calls, 0);

    LogCapture log;
    ads->ShowRewarded(nullptr);
    EXPECT_EQ(log.Count("AdsHelper.ShowRewarded, callback == null"), 1);
}

TEST_F(AdsHelperTest, ARewardWithoutARequestOnlyMarksTheVideoWatched) {
    Boot(Quick());
    ASSERT_TRUE(WaitReady());
    network->ShowRewardedAd("5e1c0b9a7d3f2468", "elsewhere");  // not through ShowRewarded
    engine.RunSeconds(2.5);
    EXPECT_EQ(ads->rewardedStatus, "watched");
    network->CloseAd();
    EXPECT_EQ(ads->rewardedStatus, "canceled");
}

TEST_F(AdsHelperTest, InitRunsOnceAndALaterHelperStandsAside) {
    Boot(Quick());
    ASSERT_TRUE(WaitReady());
    const int loads = network->loadsStarted();
    int inited = 0;
    // Added after the first init is over, so the counter could rise only if the second Init ran it
    // again.
    ads->OnInited.Add([&] { ++inited; });
    ads->Init();
    engine.RunFrames(5);
    EXPECT_EQ(inited, 0);
    EXPECT_EQ(network->loadsStarted(), loads);
    EXPECT_TRUE(ads->Inited());
    EXPECT_EQ(ads->InitState(), 2);

    AdsHelper* second = GameObject::Create("Another")->AddComponent<AdsHelper>();
    engine.RunFrames(1);
    EXPECT_EQ(AdsHelper::Instance(), ads);
    EXPECT_FALSE(second->Initialized);
    EXPECT_TRUE(IRewardedAds::Current().IsRewardedReady("get_5_energy"));
}

TEST(AdsHelperRetry, DelaysDoubleWithoutBound) {
    EXPECT_EQ(AdsHelper::RetryDelaySeconds(1), 2);
    EXPECT_EQ(AdsHelper::RetryDelaySeconds(4), 16);
    // Attempt n waits 2 to the power n seconds, so the twelfth is already over an hour.
    EXPECT_EQ(AdsHelper::RetryDelaySeconds(12), 4096);
}

}  // namespace
}  // namespace lw
