/*
 * Pays out a level chest once and shows what it held. Prepare notes the loop reached,
 * GenerateReward grants and displays the reward when the chest is opened, and OnDestroy grants the
 * prepared one if that never happened; granted_ keeps these two paths from paying twice. Grant
 * works on the save data alone, so the payment is booked before any icon flies.
 */
#include "meta/ChestRewardController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "meta/ChestRewardItemUI.h"
#include "meta/LevelChestSettings.h"
#include "meta/RewardFlight.h"
#include "powers/AttackGenerator.h"
#include "save/SLS.h"
#include "util/InvokeExtensions.h"
#include "util/Random.h"

namespace lw {

namespace {

int TopScoreOfFirstLocation(const SaveLoadData& data) {
    // No location yet counts as a score of 0, which DrawPowers treats like a player who has not
    // scored.
    const auto& list = data.Locations.locations;
    return list.empty() ? 0 : list.front().TopScore.Value();
}

// The powers of the chest, by the tutorial's state (see the header of LevelChestSettings).
std::vector<RewardPower> DrawPowers(int loop, const LevelChestSettings& s, const AttackGenerator& generator,
                                    SaveLoadData& data) {
    const FTUEData& ftue = data.FTUE;
    const bool core = ftue.CoreFTUE.Value();
    const int topScore = TopScoreOfFirstLocation(data);
    int L = loop;
    // The fuse tutorial always gets as many powers as the second threshold gives.
    if (!ftue.ElementFTUE.Value() && ftue.FuseFTUE.Value() && s.addPowerAfter.size() > 1)
        L = s.addPowerAfter[1];
    std::vector<RewardPower> made;
    for (int threshold : s.addPowerAfter) {
        // Each threshold reached gives one power: with thresholds 3, 6 and 9, loop 7 gives two. In
        // the fuse tutorial L is 6 whatever the loop, so it gives two as well.
        if (L < threshold) continue;
        const int rareness = s.powerChanceTable.GetRareness(L);
        bool defence;
        // Outside the core tutorial about one power in three is a defence, and only once the first
        // location has a score. Within it the first flag set decides, in the order equip, element,
        // fuse; with none set the threshold gives nothing.
        if (!core) {
            defence = Random::value() < 0.33f && topScore > 0;
        } else if (ftue.EquipFTUE.Value()) {
            defence = true;
        } else if (ftue.ElementFTUE.Value()) {
            defence = false;
        } else if (ftue.FuseFTUE.Value()) {
            defence = true;
        } else {
            continue;
        }
        if (defence) {
            // The element flag is tested first, so it fixes Water even when the equip flag chose
            // the defence. The fuse case builds on the worn defence instead of the rareness.
            StoredDefenceSettings power;
            if (ftue.ElementFTUE.Value())
                power = generator.GenerateDefence(rareness, Element::Water);
            else if (ftue.FuseFTUE.Value() && data.Equiped.defence)
                power = generator.GenerateDefence(*data.Equiped.defence);
            else  // also the fuse tutorial's reward when no defence is worn: nothing to copy
                power = generator.GenerateDefence(rareness);
            // The save gets its copy before the move below empties the local one.
            data.Unequiped.defences.push_back(power);
            made.emplace_back(std::move(power));
        } else {
            // The element is fixed to Water during the core tutorial and while the first location
            // has no score; after that only the rareness is given.
            StoredAttackSettings power;
            if (core)
                power = generator.GenerateAttack(rareness, Element::Water, false);
            else if (topScore != 0)
                power = generator.GenerateAttack(rareness);
            else
                power = generator.GenerateAttack(rareness, Element::Water, true);
            data.Unequiped.attacks.push_back(power);
            made.emplace_back(std::move(power));
        }
    }
    return made;
}

}  // namespace

float ChestRewardController::Multiplier(int loop, int totalLoopCount, const AnimationCurve& curve) {
    // The first loop maps to 0 and the last to 1: loop 4 of 10 gives 3 / 9, about 0.33. A level of
    // one loop takes the end of the curve, which also avoids dividing by zero.
    float p =
        totalLoopCount > 1 ? static_cast<float>(loop - 1) / static_cast<float>(totalLoopCount - 1) : 1.0f;
    return curve.Evaluate(std::clamp(p, 0.0f, 1.0f));
}

int ChestRewardController::CurrencyAmount(int loop, int totalLoopCount, Vector2Int range, float multi) {
    // Here the share is loop / total, not counted from the first loop as in Multiplier. Loop 5 of
    // 10 with range 100 to 300 and multi 1.5 gives (100 + 200 * 0.5) * 1.5 = 300.
    float s = totalLoopCount > 0 ? static_cast<float>(loop) / static_cast<float>(totalLoopCount) : 1.0f;
    s = std::clamp(s, 0.0f, 1.0f);
    // In floats, as the reward numbers have always been computed.
    const float amount = (static_cast<float>(range.x) + static_cast<float>(range.y - range.x) * s) * multi;
    // Converting NaN or infinity to int is undefined, so such an amount pays nothing.
    if (!std::isfinite(amount)) return 0;
    // The fraction is dropped, 12.9 giving 12, and the limit of a billion keeps the value within
    // an int.
    return static_cast<int>(std::clamp(std::trunc(amount), -1e9f, 1e9f));
}

ChestRewardController::Rewards ChestRewardController::Grant(int loop, int totalLoopCount,
                                                            const LevelChestSettings& s,
                                                            const AttackGenerator& generator,
                                                            SaveLoadData& data) {
    Rewards r;
    const float multi = Multiplier(loop, totalLoopCount, s.lvlMulti);
    r.coins = CurrencyAmount(loop, totalLoopCount, s.coinMinMax, multi);
    // The tutorial coins top up a payment; they are not added when the coin amount is 0.
    if (r.coins > 0 && data.FTUE.CoreFTUE.Value()) r.coins += s.tutorialCoins;
    r.crystals = CurrencyAmount(loop, totalLoopCount, s.crystalMinMax, multi);
    r.energy = CurrencyAmount(loop, totalLoopCount, s.energyMinMax, multi);
    GameData& game = data.Game;
    if (r.coins > 0) game.Coins.Add(r.coins);
    if (r.crystals > 0) game.Crystals.Add(r.crystals);
    if (r.energy > 0) game.Energy.Add(r.energy);  // past the cap
    r.powers = DrawPowers(loop, s, generator, data);
    // Saved after currencies and powers are all in the data, so one save holds the whole reward.
    SLS::Save();
    return r;
}

void ChestRewardController::Start() {
    if (rewardHolder) rewardHolder->gameObject().SetActive(false);
    GameC::onLevelEnd.Add(
        [this](bool) {
            // At the end of a level the holder is hidden unless the reward has already been
            // granted and may be on show.
            if (rewardHolder && !granted_) rewardHolder->gameObject().SetActive(false);
        },
        this);
}

void ChestRewardController::OnDestroy() {
    GameC::onLevelEnd.RemoveByKey(this);
    // An unopened chest pays as its screen goes.
    SaveLoadData* data = SLS::TryData();
    const AttackGenerator* gen = generator ? generator : AttackGenerator::inst();
    // Prepare never stores less than 0, so a negative value means no chest was prepared. The
    // reward is only booked here, with nothing shown.
    if (prepared_ >= 0 && !granted_ && settings && data && gen) {
        granted_ = true;
        rewards_ = Grant(prepared_, totalLoopCount, *settings, *gen, *data);
    }
}

void ChestRewardController::Prepare(int loop) {
    // Once the reward is granted, a later loop no longer changes anything.
    if (!granted_) prepared_ = std::max(0, loop);
}

void ChestRewardController::GenerateReward(int loop) {
    SaveLoadData* data = SLS::TryData();
    const AttackGenerator* gen = generator ? generator : AttackGenerator::inst();
    // A call that lacks settings, save data or a generator returns before granted_ is set, so a
    // later call can still pay.
    if (granted_ || !settings || !data || !gen) return;
    granted_ = true;
    rewards_ = Grant(loop, totalLoopCount, *settings, *gen, *data);
    // Shown before the tiles and power entries are filled and their animations start.
    if (rewardHolder) rewardHolder->gameObject().SetActive(true);
    ShowCurrency(coinRewardGfx, rewards_.coins);
    ShowCurrency(crystalRewardGfx, rewards_.crystals);
    ShowCurrency(energyRewardGfx, rewards_.energy);
    if (!powerPrefab || !rewardHolder) return;
    for (const RewardPower& power : rewards_.powers)
        if (GameObject* entry = powerPrefab(rewardHolder, power))
            RewardFlight::Reveal(this, entry, chestUI, settings->itemAnimDelay);
}

void ChestRewardController::ShowCurrency(ChestRewardItemUI* tile, int amount) {
    if (!tile) return;
    // A currency that paid nothing loses its tile instead of showing 0.
    if (amount <= 0) {
        tile->gameObject().SetActive(false);
        return;
    }
    tile->gameObject().SetActive(true);
    // The tile stays empty while the icons fly; the amount is written after the delay.
    tile->SetEmpty();
    // Read without a check because GenerateReward, the caller, has already returned if settings is
    // null.
    const float delay = settings->itemAnimDelay;
    if (tile->icon)
        RewardFlight::FlyIcons(this, chestUI, &tile->icon->transform(), tile->icon->sprite, tile->icon->color,
                               std::min(amount, settings->maxRewardImgs), delay);
    // The tile may be destroyed during the delay, so the callback holds a Ref and checks it. The
    // full amount is shown even when fewer icons flew: 250 coins with maxRewardImgs 10 send 10
    // icons.
    Ref<ChestRewardItemUI> ref(tile);
    InvokeExtensions::Invoke(this, delay, [ref, amount] {
        if (ChestRewardItemUI* t = ref.get()) t->SetAmount(amount);
    });
}

}  // namespace lw
