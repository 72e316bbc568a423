#include "meta/RewardedController.h"

#include "meta/EnergySettings.h"
#include "save/SLS.h"
#include "services/IRewardedAds.h"

namespace lw {

IRewardedAds& RewardedController::Ads() {
    return ads ? *ads : IRewardedAds::Current();
}

std::string RewardedController::Placement() const {
    return "get_" + std::to_string(settings ? settings->energyPerPlay : 0) + "_energy";
}

bool RewardedController::IsReady() {
    return settings && Ads().IsRewardedReady(Placement());
}

void RewardedController::CheckAndShowRewardedAds() {
    SaveLoadData* data = SLS::TryData();
    if (data && settings && data->Game.Energy.Value() < settings->energyPerPlay) ShowRewardedAds(false);
}

void RewardedController::ShowRewardedAds(bool) {
    if (!IsReady()) return;
    // The reward may come after the menu is gone (the ads layer outlives scenes): it goes straight to the
    // save document, not through this component.
    const int amount = settings->energyPerPlay;
    Ads().ShowRewarded([amount](bool earned) {
        if (earned) GrantReward(amount);
    });
}

void RewardedController::GrantReward(int energyPerPlay) {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    data->Game.Energy.Add(energyPerPlay);
}

}  // namespace lw
