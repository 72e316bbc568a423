#pragma once
// The game's way to rewarded videos. The energy offer asks whether a video is ready for a placement
// ("get_5_energy") and shows it; the callback is called with true once, when the player has earned the
// reward, and never for a video closed early or one that failed. The ads layer registers itself as the
// current one; until one does, the offline answer stands: no video is ever ready.

#include <functional>
#include <memory>
#include <string>

namespace lw {

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsRewardedReady(const std::string& placement) = 0;
    virtual void ShowRewarded(std::function<void(bool)> callback) = 0;

    // The ads the game uses now: the registered layer, or the offline one.
    static IRewardedAds& Current();
    // Registers `ads` (null: back to offline).
    static void SetCurrent(std::shared_ptr<IRewardedAds> ads);
};

// No network, no video: never ready, and showing calls nothing back.
class OfflineRewardedAds final : public IRewardedAds {
public:
    bool IsRewardedReady(const std::string&) override { return false; }
    void ShowRewarded(std::function<void(bool)>) override {}
};

}  // namespace lw
