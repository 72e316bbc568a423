#pragma once
// The game's one way to rewarded videos. It sets the ad network up once per run, keeps one rewarded
// video loaded at all times (a failed load is tried again after 2, 4, 8, ... seconds, without end; a
// load that works starts the count again), shows it on request, and tells the requester once, with true,
// when the player has earned the reward. A video closed early, one that failed to show or one that was
// not loaded yet never calls back.
//
// It lives in the main scene and outlives every other scene; the first one made is Instance, later ones
// stand aside. It is also the game's IRewardedAds while it lives.
//
// Interstitial and banner calls exist for the designers; nothing in the game shows either.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/signal/Signal.h"
#include "engine/time/Clock.h"

namespace lw {

class AdNetwork;
class HttpClient;

class AdsHelper : public Component {
public:
    float interstitialInterval = 30;  // seconds between two interstitial attempts
    WallTime interstitialTimer{};     // the last interstitial attempt or rewarded reward
    bool Initialized = false;         // Init has run on this instance
    std::string sdkKey;               // settings, set by the scene builder
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId = "YOUR_AD_UNIT_ID";
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    bool RewardedIsActive = false;
    std::string RewardedPlacement;
    std::function<void(bool)> RewardedCB;
    std::string rewardedStatus = "canceled";

    // Where videos come from, and the probe address ad outcomes are checked against (empty: offline).
    std::shared_ptr<AdNetwork> network;
    std::shared_ptr<HttpClient> http;
    std::string probeUrl;

    Signal<> OnInited;

    static AdsHelper* Instance() { return instance_.get(); }

    int InitState() const { return initState_; }
    bool Inited() const { return inited_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    bool IsRewardedReady(const std::string& _place);
    void ShowRewarded(std::function<void(bool)> _cb);
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();

    // The connectivity probe: one HEAD request to `echoServer`, true for a 200 in time. A routine on
    // `host`.
    static void CheckInternetConnection(Component* host, std::function<void(bool)> callback,
                                        std::chrono::milliseconds timeout, std::string echoServer,
                                        std::shared_ptr<HttpClient> http);

    // Seconds before the next load after `attempt` failures in a row: 2 to the power of it.
    static double RetryDelaySeconds(int attempt);
    // The loads waiting out their delay (tests).
    bool reloadScheduled() const { return reloadAt_ >= 0; }

private:
    void SetupRewarded();
    void LoadRewarded();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed(int code);
    void OnRewardedFailedToDisplay(int code);
    void OnRewardedHidden();
    void OnRewardReceived();
    // Builds the outcome of an ad ("ad_type", "placement", "result", "connection") for the debug log.
    void ReportOutcome(const std::string& adType, const std::string& placement, const std::string& result);

    static inline Ref<AdsHelper> instance_;
    int initState_ = 0;
    bool inited_ = false;
    double reloadAt_ = -1;  // unscaled time of the next load, or -1
};

}  // namespace lw
