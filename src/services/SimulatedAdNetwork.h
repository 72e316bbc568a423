#pragma once
// Our own stand-in for an ad-mediation network, so the rewarded-video path runs for real on the desktop
// and in tests: a load takes `loadDelaySeconds` and is filled with the chance `fillRate` (else it fails
// with code 204, "no fill"); a shown video fails to display with the chance `displayFailureRate` (code
// -23), and otherwise plays for `adSeconds`, pays its reward when that time is up, and is hidden when the
// viewer closes it (or at once, when nobody can see it). Closing early hides it without a reward.
//
// Time is the frame loop's unscaled time: a video plays on while the game is paused for it. Chances are
// drawn from the network's own generator (seeded), never from the game's, so showing ads leaves a seeded
// game's draws alone.
//
// What a video looks like is the presenter's: the window's ad panel, or nothing at all headless.

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "services/AdNetwork.h"

namespace lw {

// One video on screen, as the presenter shows it.
struct AdShowing {
    std::string adUnitId;
    std::string placement;
    double seconds = 0;  // its whole length
    double left = 0;     // until the reward
    bool rewarded = false;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void ShowAd(const AdShowing& ad) = 0;
    virtual void UpdateAd(const AdShowing& ad) = 0;
    virtual void HideAd() = 0;
    // True where nobody watches (headless runs): the video then closes itself once it has paid.
    virtual bool ClosesItself() const = 0;
};

class SimulatedAdNetwork final : public AdNetwork {
public:
    struct Settings {
        double fillRate = 1;
        double displayFailureRate = 0;
        double loadDelaySeconds = 1;
        double adSeconds = 5;
        double initDelaySeconds = 0.2;
        uint32_t seed = 1;
    };

    explicit SimulatedAdNetwork(Settings settings);

    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    const Settings& settings() const { return settings_; }
    Settings& settings() { return settings_; }

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& id) override { userId_ = id; }
    void Initialize() override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void Update(double unscaledSeconds) override;

    // The viewer's close button. Before the reward the video is skipped: no reward.
    void CloseAd();
    // The video on screen, if any.
    const std::optional<AdShowing>& showing() const { return showing_; }
    int loadsStarted() const { return loadsStarted_; }
    const std::string& userId() const { return userId_; }

private:
    enum class Load { None, Loading, Loaded };
    bool Draw(double chance);
    void Hide();

    Settings settings_;
    std::mt19937 random_;
    AdPresenter* presenter_ = nullptr;
    std::string sdkKey_;
    std::string userId_;
    double now_ = 0;
    std::optional<double> initAt_;
    Load load_ = Load::None;
    std::string loadUnit_;
    double loadDoneAt_ = 0;
    std::optional<AdShowing> showing_;
    std::optional<std::pair<std::string, int>> displayFailure_;  // raised on the next update
    bool displayedPending_ = false;
    int loadsStarted_ = 0;
};

}  // namespace lw
