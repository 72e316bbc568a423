#pragma once
// What the level's chest gives, by the loops reached: coins, crystals and energy (each only when its
// amount is above 0) and a power for every reached threshold of addPowerAfter, with the tutorial's own
// powers while the core tutorial runs (LevelChestSettings tells the amounts).
//
// Everything is in the save document the moment the chest opens; the tiles show their amounts and the
// pictures fly in `itemAnimDelay` seconds later. A chest the player never opened (the level was left or
// the game quit on the end screen) pays all the same when its screen goes away, so every run pays.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "meta/RewardPower.h"

namespace lw {

class ChestRewardItemUI;
class SaveLoadData;
struct AnimationCurve;
struct AttackGenerator;
struct LevelChestSettings;

class ChestRewardController : public Component {
public:
    LevelChestSettings* settings = nullptr;
    const AttackGenerator* generator = nullptr;  // none: the loaded one
    int totalLoopCount = 10;                     // loops of a full run
    Transform* chestUI = nullptr;                // where the pictures start flying
    Transform* rewardHolder = nullptr;
    ChestRewardItemUI* coinRewardGfx = nullptr;
    ChestRewardItemUI* crystalRewardGfx = nullptr;
    ChestRewardItemUI* energyRewardGfx = nullptr;
    RewardPowerEntry powerPrefab;

    struct Rewards {
        int coins = 0;
        int crystals = 0;
        int energy = 0;
        std::vector<RewardPower> powers;
    };

    // The chest of this level will be for `loop` (the level's end).
    void Prepare(int loop);
    // Grants the chest's rewards and shows them (once; a second call does nothing).
    void GenerateReward(int loop);
    bool granted() const { return granted_; }
    const Rewards& rewards() const { return rewards_; }

    // The curve's multiplier for a chest of `loop`.
    static float Multiplier(int loop, int totalLoopCount, const AnimationCurve& curve);
    // One currency's amount (may be 0 or less: nothing then).
    static int CurrencyAmount(int loop, int totalLoopCount, Vector2Int range, float multi);
    // The chest's currencies and powers for `loop`, added to `data` (coins, crystals, energy past the cap,
    // the powers appended), then saved.
    static Rewards Grant(int loop, int totalLoopCount, const LevelChestSettings& settings,
                         const AttackGenerator& generator, SaveLoadData& data);

    void Start() override;
    void OnDestroy() override;

private:
    void ShowCurrency(ChestRewardItemUI* tile, int amount);
    int prepared_ = -1;
    bool granted_ = false;
    Rewards rewards_;
};

}  // namespace lw
