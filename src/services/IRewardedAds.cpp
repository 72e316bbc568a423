/*
 * Keeps one process-wide slot for the ads layer; Current reads it at each call and falls back to a
 * static offline object.
 */
#include "services/IRewardedAds.h"

namespace lw {

namespace {

std::shared_ptr<IRewardedAds>& Registered() {
    static std::shared_ptr<IRewardedAds> ads;
    return ads;
}

}  // namespace

IRewardedAds& IRewardedAds::Current() {
    static OfflineRewardedAds offline;
    IRewardedAds* ads = Registered().get();
    return ads ? *ads : offline;
}

void IRewardedAds::SetCurrent(std::shared_ptr<IRewardedAds> ads) {
    Registered() = std::move(ads);
}

}  // namespace lw
