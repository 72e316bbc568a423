/*
 * Drives the end screen's chest through one-way steps guarded by two flags. Setup sets setUp_ and
 * picks the look, the level end event leads to ShowChest, FadeIn makes the chest tappable, and
 * OpenChest sets opened_ and starts the tweens and timers. Setup has to run before the level end
 * event reaches ShowChest, or the chest stays hidden. Nothing here clears opened_, so one
 * component serves one chest.
 */
#include "meta/ChestUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameC.h"
#include "meta/ChestAnimation.h"
#include "meta/ChestRewardController.h"
#include "meta/LevelChestSettings.h"
#include "meta/PlayerLevelReward.h"
#include "util/InvokeExtensions.h"

namespace lw {

// Maps the loop to a place in the row of chests, first and last included. With 10 loops and 4
// chests, loop 5 gives 5/9 of 3 = 1.67, so index 2. A single-loop run takes the finest chest, and
// an empty row gives 0, so callers still check for an empty row before indexing.
int ChestUI::ChestIndex(int loop, int totalLoopCount, int chestCount) {
    if (chestCount <= 1) return 0;
    float t = totalLoopCount > 1 ? static_cast<float>(loop) / static_cast<float>(totalLoopCount - 1) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const int index = static_cast<int>(std::nearbyint(t * static_cast<float>(chestCount - 1)));
    return std::clamp(index, 0, chestCount - 1);
}

void ChestUI::Start() {
    // The panel's authored y is kept as its resting place before the slide; opening moves it from
    // there to 0.
    if (rewardBg) rewardBgY_ = rewardBg->anchoredPosition().y;
    if (rewardUI) rewardUI->SetActive(false);
    if (openChestButton) openChestButton->onClick.Add([this] { OpenChest(); }, this);
    GameC::onLevelEnd.Add([this](bool) { ShowChest(); }, this);
    GameC::onLevelUnload.Add([this] { HideChest(); }, this);
}

void ChestUI::OnDestroy() {
    GameC::onLevelEnd.RemoveByKey(this);
    GameC::onLevelUnload.RemoveByKey(this);
}

void ChestUI::SetContinue(bool on) {
    for (Button* b : continueButtons)
        if (b) b->SetInteractable(on);
}

// May run again before the opening; the latest loop count then wins for both the look and the
// prepared reward.
void ChestUI::Setup(int loopCount) {
    if (opened_) return;  // a repeated level end finds the chest already given
    _loop = loopCount;
    setUp_ = true;
    const int count = settings ? static_cast<int>(settings->chests.size()) : 1;
    chestIndex_ = ChestIndex(loopCount, totalLoopCount, count);
    if (chestImg) {
        chestImg->transform().SetLocalScale(Vector3::One());
        if (settings && !settings->chests.empty()) {
            const ChestLook& look = settings->chests[static_cast<size_t>(chestIndex_)];
            chestImg->SetSprite(look.closed);
            chestImg->color = look.tint;
        }
    }
    if (chestVfx) chestVfx->gameObject().SetActive(false);
    // Leaving stays blocked until the timer at the end of OpenChest turns these buttons on again.
    SetContinue(false);
    if (reward) reward->Prepare(loopCount);
}

void ChestUI::ShowChest() {
    if (!setUp_ || opened_) return;
    if (rewardUI) rewardUI->SetActive(true);
    if (rewardBg) {
        Vector2 p = rewardBg->anchoredPosition();
        rewardBg->SetAnchoredPosition({p.x, rewardBgY_});
        rewardBg->gameObject().SetActive(false);
    }
    if (chestUI) chestUI->SetActive(true);
    // Only alpha is cleared, so the tint from Setup survives and FadeIn has just the alpha to
    // raise.
    if (chestImg) chestImg->color.a = 0;
    if (openChestButton) openChestButton->SetInteractable(false);
    if (tapHint) tapHint->SetActive(true);
    if (playerLevel) playerLevel->Show(_loop);
    const float delay = settings ? settings->chestShowDealy : 0.0f;
    // A run that reached no loop skips the wait, as does a delay of 0.
    if (_loop <= 0 || delay <= 0)
        FadeIn();
    else
        InvokeExtensions::Invoke(this, delay, [this] { FadeIn(); });
}

void ChestUI::FadeIn() {
    // The chest may have been opened through OpenChest during the delay; fading in then would make
    // the button pressable again.
    if (opened_) return;
    if (chestImg) {
        Image* img = chestImg;
        Tweens::ToAlpha([img] { return img->color; }, [img](Color c) { img->color = c; }, 1,
                        settings ? settings->chestImgAnimTime : 0.2f)
            .SetUpdate(true)
            .SetTarget(this);
    }
    if (openChestButton) openChestButton->SetInteractable(true);
    if (chestAnim) chestAnim->Animate();
}

// Hides the view only; the flags keep their values, so an opened chest stays opened.
void ChestUI::HideChest() {
    if (rewardUI) rewardUI->SetActive(false);
}

void ChestUI::OpenChest() {
    if (!setUp_ || opened_) return;
    // Set before anything else, so a second tap or a listener calling back in returns at the guard
    // above.
    opened_ = true;
    if (tapHint) tapHint->SetActive(false);
    if (chestAnim) chestAnim->StopAnimation();
    if (openChestButton) openChestButton->SetInteractable(false);
    const LevelChestSettings* s = settings;
    if (chestImg) {
        Transform& t = chestImg->transform();
        // The idle shake can leave the picture tilted and a quick tap can catch it half faded, so
        // both are reset before the opening shake.
        t.SetLocalRotation(Quaternion::Identity());
        chestImg->color.a = 1;
        if (s && !s->chests.empty()) chestImg->SetSprite(s->chests[static_cast<size_t>(chestIndex_)].open);
        const float scale = s ? s->openChestScale : 1.0f;
        t.SetLocalScale({scale, scale, 1});
        if (s)
            Tweens::ShakeRotation(t, s->openShake.duration, Vector3{0, 0, s->openShake.strength},
                                  s->openShake.vibrato, 90, true)
                .SetUpdate(true)
                .SetTarget(this);
    }
    if (chestVfx && s && !s->chests.empty()) {
        const ChestLook& look = s->chests[static_cast<size_t>(chestIndex_)];
        chestVfx->SetSprite(look.flash);
        chestVfx->color = look.glow;
        chestVfx->gameObject().SetActive(true);
        // The timer looks the flash object up again through the Ref and skips it when nothing
        // comes back.
        Ref<GameObject> flash(&chestVfx->gameObject());
        InvokeExtensions::Invoke(this, s->chestVfxDuration, [flash] {
            if (GameObject* f = flash.get()) f->SetActive(false);
        });
    }
    if (rewardBg) {
        rewardBg->gameObject().SetActive(true);
        Tweens::AnchorPosY(*rewardBg, 0, s ? s->rewardBgAnimTime : 0.5f)
            .SetEase(Ease::InSine)
            .SetUpdate(true)
            .SetTarget(this);
    }
    const float hide = s ? s->chestHideDelay : 0.0f;
    const float fade = s ? s->chestImgAnimTime : 0.0f;
    // The fade starts early enough to end as the chest part is switched off: with a hide delay of
    // 1 s and a fade of 0.2 s it starts at 0.8 s. A fade longer than the delay starts at once.
    InvokeExtensions::Invoke(this, std::max(0.0f, hide - fade), [this, fade] {
        if (!chestImg) return;
        Image* img = chestImg;
        Tweens::ToAlpha([img] { return img->color; }, [img](Color c) { img->color = c; }, 0, fade)
            .SetUpdate(true)
            .SetTarget(this);
    });
    InvokeExtensions::Invoke(this, hide, [this] {
        if (chestUI) chestUI->SetActive(false);
    });
    InvokeExtensions::Invoke(this, s ? s->continueBtndelay : 0.0f, [this] { SetContinue(true); });
    onChestOpen.Invoke(_loop);
}

}  // namespace lw
