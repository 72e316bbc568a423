/*
 * Draws the chest's powers into the save data and stages the box that presents them. Drop runs the
 * whole opening: the box first, then the draw and its entries, then the save. The powers are
 * stored before any entry is built, so a missing prefab or holder costs only the show.
 * HideRewardBox leads back to the closed picture and to the height that Start remembered.
 */
#include "meta/MenuChestRewardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "meta/MenuChestSettings.h"
#include "meta/RewardFlight.h"
#include "powers/AttackGenerator.h"
#include "save/SLS.h"
#include "util/Random.h"

namespace lw {

std::vector<RewardPower> MenuChestRewardController::DrawPowers(const MenuChestSettings& s,
                                                               const AttackGenerator& generator,
                                                               UnequipedData& into) {
    std::vector<RewardPower> made;
    // Range leaves out its upper end, hence the + 1: an amount of {2, 4} asks for Range(2, 5) and
    // gives 2, 3 or 4 powers.
    const int n = Random::Range(s.powerAmount.x, s.powerAmount.y + 1);
    for (int i = 0; i < n; ++i) {
        const int rareness = Random::Range(0, s.maxRareness + 1);
        if (Random::value() < 0.33f) {
            into.defences.push_back(generator.GenerateDefence(rareness));
            made.emplace_back(into.defences.back());
        } else {
            into.attacks.push_back(generator.GenerateAttack(rareness));
            made.emplace_back(into.attacks.back());
        }
    }
    return made;
}

void MenuChestRewardController::Start() {
    if (rewardBox) {
        // Taken before anything moves the box; HideRewardBox slides back to this height.
        _rewardBoxPosY = rewardBox->anchoredPosition().y;
        rewardBox->gameObject().SetActive(false);
    }
}

void MenuChestRewardController::Drop() {
    ShowRewardBox();
    CreatePowers();
    SLS::Save();
}

void MenuChestRewardController::Pulse() {
    if (!chestUI) return;
    Transform& t = chestUI->transform();
    Tweens::NewSequence()
        .Append(Tweens::Scale(t, 1.1f, settings ? settings->chestAnimTime : 0.15f))
        .Append(Tweens::Scale(t, 1.0f, settings ? settings->chestAnimTime : 0.15f))
        .SetTarget(this);
}

void MenuChestRewardController::ShowRewardBox() {
    if (chestUI) chestUI->SetSprite(openChest);
    if (rewardBox) {
        rewardBox->gameObject().SetActive(true);
        Tweens::AnchorPosY(*rewardBox, 0, settings ? settings->rewardBoxAnimTime : 0.3f).SetTarget(this);
    }
    Pulse();
}

void MenuChestRewardController::HideRewardBox() {
    if (chestUI) chestUI->SetSprite(closedChest);
    if (rewardBox) {
        GameObject* box = &rewardBox->gameObject();
        // The box is switched off only when the slide ends, otherwise it would vanish at once.
        Tweens::AnchorPosY(*rewardBox, _rewardBoxPosY, settings ? settings->rewardBoxAnimTime : 0.3f)
            .SetTarget(this)
            .OnComplete([box] { box->SetActive(false); });
    }
    Pulse();
}

void MenuChestRewardController::CreatePowers() {
    SaveLoadData* data = SLS::TryData();
    const AttackGenerator* gen = generator ? generator : AttackGenerator::inst();
    // Without save data, generator or settings nothing is drawn and lastPowers keeps the previous
    // opening.
    if (!data || !gen || !settings) return;
    // Entries of the previous opening go first; counting down keeps the remaining indices valid
    // even if a child leaves the list at once.
    if (rewardHolder)
        for (int i = rewardHolder->childCount() - 1; i >= 0; --i)
            Destroy(&rewardHolder->GetChild(i)->gameObject());
    last_ = DrawPowers(*settings, *gen, data->Unequiped);
    if (!powerPrefab || !rewardHolder) return;
    for (const RewardPower& power : last_) {
        GameObject* entry = powerPrefab(rewardHolder, power);
        if (!entry) continue;
        RewardFlight::Reveal(this, entry, chestUI ? &chestUI->transform() : nullptr, settings->itemAnimDelay);
    }
}

}  // namespace lw
