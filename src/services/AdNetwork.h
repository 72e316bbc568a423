#pragma once
// The ad-mediation network as the game's ads layer (AdsHelper) sees it: set up once, then rewarded videos
// that load, show and pay, reported through the events below. Banners and interstitials have the few
// calls the game keeps for them. Every event is raised on the main thread, from the network's Update.

#include <string>

#include "engine/signal/Signal.h"

namespace lw {

struct AdNetworkEvents {
    Signal<int> onInitialized;  // the consent-dialog state: 1 = the dialog applies, 2 = it does not
    Signal<std::string> onRewardedLoaded;
    Signal<std::string, int> onRewardedLoadFailed;       // ad unit, error code
    Signal<std::string, int> onRewardedFailedToDisplay;  // ad unit, error code
    Signal<std::string> onRewardedDisplayed;
    Signal<std::string> onRewardedClicked;
    Signal<std::string> onRewardedHidden;
    Signal<std::string, std::string, int> onRewardReceived;  // ad unit, reward label, amount
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void Initialize() = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Moves the network's own time on (loads, the video playing); `unscaledSeconds` of the frame loop.
    virtual void Update(double unscaledSeconds) = 0;

    AdNetworkEvents events;
};

}  // namespace lw
