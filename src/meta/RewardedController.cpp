#include "meta/RewardedController.h"

#include "liveops/AmplitudeHelper.h"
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

void RewardedController::Start() {
    amplitude = AmplitudeHelper::Find();
}

bool RewardedController::IsReady() {
    return settings && Ads().IsRewardedReady(Placement());
}

void RewardedController::CheckAndShowRewardedAds() {
    SaveLoadData* data = SLS::TryData();
    if (data && settings && data->Game.Energy.Value() < settings->energyPerPlay) ShowRewardedAds(false);
}

void RewardedController::ShowRewardedAds(bool manual) {
    if (!IsReady()) return;
    if (AmplitudeHelper* a = amplitude.get()) manual ? a->RewardPlusButtonStart() : a->RewardStart();
    // The reward may come after the menu is gone (the ads layer outlives scenes): it goes straight to the
    // save document, not through this component; the analytics helper lives in the main scene.
    const int amount = settings->energyPerPlay;
    Ads().ShowRewarded([amount, manual, helper = amplitude](bool earned) {
        if (!earned) return;
        GrantReward(amount);
        if (AmplitudeHelper* a = helper.get()) manual ? a->RewardPlusButtonComplete() : a->RewardComplete();
    });
}

void RewardedController::GrantReward(int energyPerPlay) {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    data->Game.Energy.Add(energyPerPlay);
}

}  // namespace lw
