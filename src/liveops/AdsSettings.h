#pragma once
// The ad network's settings: the keys the ads layer hands it, and how our simulated network behaves (how
// often a load is filled, how often a video fails to show, how long loading and a video take).

#include <string>

#include "engine/asset/AssetSchema.h"
#include "engine/asset/SingletonAsset.h"

namespace lw {

struct AdsSettings : SingletonAsset<AdsSettings> {
    std::string sdkKey;
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId = "YOUR_AD_UNIT_ID";
    float fillRate = 1;
    float displayFailureRate = 0;
    float loadDelaySeconds = 1;
    float adSeconds = 5;

    static void Describe(AssetSchema<AdsSettings>& s) {
        s.Field("sdkKey", &AdsSettings::sdkKey);
        s.Field("rewardedAdUnitId", &AdsSettings::rewardedAdUnitId).NotEmpty().Required();
        s.Field("interstitialAdUnitId", &AdsSettings::interstitialAdUnitId).NotEmpty().Required();
        s.Field("bannerAdUnitId", &AdsSettings::bannerAdUnitId);
        s.Field("fillRate", &AdsSettings::fillRate).Range(0, 1).Required();
        s.Field("displayFailureRate", &AdsSettings::displayFailureRate).Range(0, 1);
        s.Field("loadDelaySeconds", &AdsSettings::loadDelaySeconds).Range(0, 600).Required();
        s.Field("adSeconds", &AdsSettings::adSeconds).Range(0.1, 600).Required();
    }
};

}  // namespace lw
