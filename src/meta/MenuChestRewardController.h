#pragma once
// What the shop's free chest gives when it opens: between powerAmount.x and powerAmount.y powers, each of
// a rareness from 0 to maxRareness, one in three a defence and the others attacks, all of random element.
// They go into the save document at once; the reward box slides in and shows them flying in.

#include <vector>

#include "engine/core/Component.h"
#include "meta/RewardPower.h"

namespace lw {

class Image;
class RectTransform;
class UnequipedData;
struct AttackGenerator;
struct MenuChestSettings;

class MenuChestRewardController : public Component {
public:
    MenuChestSettings* settings = nullptr;
    const AttackGenerator* generator = nullptr;  // none: the loaded one
    Image* chestUI = nullptr;                    // the chest picture; flights start here
    RectTransform* rewardBox = nullptr;          // slides in with the rewards
    Transform* rewardHolder = nullptr;           // parent of the reward entries
    std::string openChest = "open-treasure-chest";
    std::string closedChest = "chest";
    RewardPowerEntry powerPrefab;

    void Drop();
    void ShowRewardBox();
    void HideRewardBox();
    void CreatePowers();

    // Draws the powers of one opening and appends them to `into` (the caller saves).
    static std::vector<RewardPower> DrawPowers(const MenuChestSettings& settings,
                                               const AttackGenerator& generator, UnequipedData& into);
    // The powers of the last opening, in the order drawn.
    const std::vector<RewardPower>& lastPowers() const { return last_; }

    void Start() override;

private:
    void Pulse();
    float _rewardBoxPosY = 0;
    std::vector<RewardPower> last_;
};

}  // namespace lw
