#pragma once
// The rewarded-video offer for energy: a player who cannot pay a play (or taps the plus beside the
// energy bar) watches a video and gets one play's worth of energy, past the cap if need be.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class AmplitudeHelper;
class IRewardedAds;
struct EnergySettings;

class RewardedController : public Component {
public:
    EnergySettings* settings = nullptr;
    IRewardedAds* ads = nullptr;     // none: the current ads (IRewardedAds::Current)
    Ref<AmplitudeHelper> amplitude;  // found when it first runs

    void Start() override;

    // Offers the video only when the player cannot pay a play.
    void CheckAndShowRewardedAds();
    // Offers it; `manual` is the player's own plus button, false the automatic offer.
    void ShowRewardedAds(bool manual);
    // Whether a video is ready for the energy placement now.
    bool IsReady();

    // "get_{0}_energy" with the energy per play.
    std::string Placement() const;
    // Energy a finished video gives: one play's worth.
    static void GrantReward(int energyPerPlay);

private:
    IRewardedAds& Ads();
};

}  // namespace lw
