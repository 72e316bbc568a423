/*
 * Drives rewarded videos from request to payout between the game and the ad network. Awake
 * registers one helper and its IRewardedAds adapter, Start runs Init, and the network's
 * initialized event subscribes the rewarded handlers and starts the first load. After that Update
 * moves the network on, and the events raised there schedule retries, pay the waiting callback and
 * log outcomes. A request spans several calls: IsRewardedReady stores the placement, ShowRewarded
 * stores the callback, and the reward and hidden events use them up.
 */
#include "services/AdsHelper.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "services/AdNetwork.h"
#include "services/AnalyticsService.h"
#include "services/ConnectivityProbe.h"
#include "services/IRewardedAds.h"

namespace lw {

namespace {

// The game's IRewardedAds while an AdsHelper is the instance.
class AdsHelperRewardedAds final : public IRewardedAds {
public:
    bool IsRewardedReady(const std::string& placement) override {
        AdsHelper* ads = AdsHelper::Instance();
        return ads && ads->IsRewardedReady(placement);
    }
    // Without an instance the callback is dropped uncalled, just as for a video that is not ready.
    void ShowRewarded(std::function<void(bool)> callback) override {
        if (AdsHelper* ads = AdsHelper::Instance()) ads->ShowRewarded(std::move(callback));
    }
};

double Now() {
    return Engine::Get().time().unscaledTime;
}

}  // namespace

double AdsHelper::RetryDelaySeconds(int attempt) {
    return std::pow(2.0, attempt);
}

// The first helper also installs the adapter and makes an HTTP client if none was given; a later
// one returns before doing either.
void AdsHelper::Awake() {
    if (instance_.get()) return;  // a later helper does not replace the first
    instance_ = Ref<AdsHelper>(this);
    IRewardedAds::SetCurrent(std::make_shared<AdsHelperRewardedAds>());
    if (!http) http = MakeHttpClient();
}

void AdsHelper::Start() {
    if (instance_.get() == this) Init();
}

// Only the registered helper clears the registration, so destroying a later one leaves the ads
// working.
void AdsHelper::OnDestroy() {
    if (instance_.get() != this) return;
    instance_.Reset();
    IRewardedAds::SetCurrent(nullptr);
}

void AdsHelper::Init() {
    if (Initialized) return;
    Log::Info("AdsHelper.Init");
    Initialized = true;
    initState_ = 0;
    inited_ = false;
    interstitialTimer = WallTime{};
    // Initialized is already true here, so a network assigned after this point is never set up by
    // another Init call.
    if (!network) return;
    // Subscribed before Initialize, so the event cannot come before its handler.
    network->events.onInitialized.Add(
        [this](int consent) {
            inited_ = true;
            initState_ = consent;
            SetupRewarded();
            OnInited.Invoke();
        },
        this);
    network->SetSdkKey(sdkKey);
    network->SetUserId(AnalyticsService::deviceId());
    network->Initialize();
}

void AdsHelper::SetupRewarded() {
    AdNetworkEvents& e = network->events;
    e.onRewardedLoaded.Add([this](const std::string&) { OnRewardedLoaded(); }, this);
    e.onRewardedLoadFailed.Add([this](const std::string&, int code) { OnRewardedLoadFailed(code); }, this);
    e.onRewardedFailedToDisplay.Add([this](const std::string&, int code) { OnRewardedFailedToDisplay(code); },
                                    this);
    e.onRewardedDisplayed.Add([](const std::string&) {}, this);
    e.onRewardedClicked.Add([](const std::string&) {}, this);
    e.onRewardedHidden.Add([this](const std::string&) { OnRewardedHidden(); }, this);
    e.onRewardReceived.Add([this](const std::string&, const std::string&, int) { OnRewardReceived(); }, this);
    LoadRewarded();
}

void AdsHelper::LoadRewarded() {
    // Cleared before the load is requested, so Update does not ask again each frame and a failure
    // can set a new time.
    reloadAt_ = -1;
    if (network) network->LoadRewardedAd(rewardedAdUnitId);
}

void AdsHelper::OnRewardedLoaded() {
    rewardedRetryAttempt = 0;
}

void AdsHelper::OnRewardedLoadFailed(int code) {
    // Counted before the delay is computed: the first failure waits 2^1 = 2 seconds, the third 2^3
    // = 8.
    ++rewardedRetryAttempt;
    const double delay = RetryDelaySeconds(rewardedRetryAttempt);
    Log::Info("AdsHelper: rewarded load failed (" + std::to_string(code) + "), next load in " +
              std::to_string(static_cast<long long>(delay)) + " s");
    reloadAt_ = Now() + delay;
}

void AdsHelper::OnRewardedFailedToDisplay(int code) {
    Log::Info("AdsHelper: rewarded failed to display (" + std::to_string(code) + ")");
    LoadRewarded();
    ReportOutcome("rewarded", RewardedPlacement, "failed");
}

void AdsHelper::OnRewardedHidden() {
    LoadRewarded();
    ReportOutcome("rewarded", RewardedPlacement, rewardedStatus);
    rewardedStatus = "canceled";
}

void AdsHelper::OnRewardReceived() {
    // A reward with no active request pays nobody but still marks the video as watched.
    if (RewardedIsActive && RewardedCB) {
        // A paid reward restarts the interstitial interval too.
        interstitialTimer = Engine::Get().clock().Now();
        // Cleared before the call: the requester may ask for the next video from inside it.
        std::function<void(bool)> cb = std::move(RewardedCB);
        RewardedCB = nullptr;
        RewardedIsActive = false;
        cb(true);
    }
    rewardedStatus = "watched";
}

void AdsHelper::Update() {
    if (network) network->Update(Now());
    if (reloadAt_ >= 0 && Now() >= reloadAt_) LoadRewarded();
}

bool AdsHelper::IsRewardedReady(const std::string& _place) {
    // Remembered even when no video is ready; ShowRewarded takes no placement and passes on the
    // one from the latest query.
    RewardedPlacement = _place;
    return network && network->IsRewardedAdReady(rewardedAdUnitId);
}

void AdsHelper::ShowRewarded(std::function<void(bool)> _cb) {
    if (!_cb) {
        Log::Error("AdsHelper.ShowRewarded, callback == null");
        return;
    }
    RewardedCB = _cb;
    if (network && network->IsRewardedAdReady(rewardedAdUnitId)) {
        network->ShowRewardedAd(rewardedAdUnitId, RewardedPlacement);
        RewardedIsActive = true;
        RewardedCB = std::move(_cb);
    }
}

void AdsHelper::ShowInterstitial() {
    Log::Info("AdsHelper.ShowInterstitial");
    const WallTime now = Engine::Get().clock().Now();
    if (std::chrono::duration<double>(now - interstitialTimer).count() < interstitialInterval) return;
    // The attempt counts whether or not an ad is ready. With an interval of 30, a call 20 seconds
    // later returns early and one exactly 30 seconds later goes through.
    interstitialTimer = now;
    const bool ready = network && network->IsInterstitialReady(interstitialAdUnitId);
    Log::Info(std::string("AdsHelper: interstitial ready ") + (ready ? "true" : "false"));
}

void AdsHelper::ShowBanner() {
    if (network) network->ShowBanner(bannerAdUnitId);
}

void AdsHelper::HideBanner() {
    if (network) network->HideBanner(bannerAdUnitId);
}

void AdsHelper::ReportOutcome(const std::string& adType, const std::string& placement,
                              const std::string& result) {
    CheckInternetConnection(
        this,
        [adType, placement, result](bool connected) {
            Log::Info("AdsHelper: ad_type " + adType + ", placement " + placement + ", result " + result +
                      ", connection " + (connected ? "true" : "false"));
        },
        std::chrono::milliseconds(5000), probeUrl, http);
}

void AdsHelper::CheckInternetConnection(Component* host, std::function<void(bool)> callback,
                                        std::chrono::milliseconds timeout, std::string echoServer,
                                        std::shared_ptr<HttpClient> http) {
    if (!http) http = MakeHttpClient();
    // The lambda captures nothing and takes all it needs as by-value parameters. Those are copied
    // into the coroutine frame, while captures would die with the lambda object when this function
    // returns. The frame's shared pointer also keeps the client alive for as long as the probe
    // refers to it.
    auto probe = [](std::function<void(bool)> cb, std::shared_ptr<HttpClient> client, std::string url,
                    std::chrono::milliseconds limit) -> Routine {
        ConnectivityProbe check(*client, std::move(url), limit);
        co_await WaitUntil{[&check] { return check.IsDone(); }};
        if (cb) cb(check.IsConnected());
    };
    Engine::Get().routines().Start(
        probe(std::move(callback), std::move(http), std::move(echoServer), timeout), host);
}

}  // namespace lw
