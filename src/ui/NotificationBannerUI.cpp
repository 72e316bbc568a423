/*
 * Shows a due notice in a sliding banner and takes it away when its time is up or it is tapped.
 * Show sets a deadline, Update compares it with the unscaled clock, and Hide slides the banner out
 * and then switches its object off.
 */
#include "ui/NotificationBannerUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/LocalNotificationService.h"

namespace lw {

void NotificationBannerUI::Start() {
    LocalNotificationService::onShown().Add(
        [this](const ShownNotification& shown) {
            if (!shown.onDesktop) Show(shown.notice.title, shown.notice.text);
        },
        this);
    if (dismissButton) dismissButton->onClick.Add([this] { Hide(); }, this);
    if (banner) banner->gameObject().SetActive(false);
}

void NotificationBannerUI::OnDestroy() {
    LocalNotificationService::onShown().RemoveByKey(this);
}

void NotificationBannerUI::Show(const std::string& title, const std::string& text) {
    if (titleText) titleText->SetText(title);
    if (bodyText) bodyText->SetText(text);
    // Counted from this call, slide included: with 5 and 0.25 seconds the banner rests for 4.75. A
    // second notice while one is up changes the texts and pushes the deadline on, without sliding
    // again.
    hideAt_ = Engine::Get().time().unscaledTime + showSeconds;
    if (!banner) return;
    if (!showing_) {
        banner->gameObject().SetActive(true);
        Vector2 at = banner->anchoredPosition();
        banner->SetAnchoredPosition({at.x, hiddenY});
        Tweens::AnchorPosY(*banner, shownY, slideSeconds).SetUpdate(true).SetTarget(this);
    }
    showing_ = true;
}

void NotificationBannerUI::Hide() {
    if (!showing_) return;
    // Cleared before the slide ends, so Update doesn't start a new slide on every frame after the
    // deadline.
    showing_ = false;
    if (!banner) return;
    RectTransform* rect = banner;
    Tweens::AnchorPosY(*banner, hiddenY, slideSeconds).SetUpdate(true).SetTarget(this).OnComplete([rect] {
        rect->gameObject().SetActive(false);
    });
}

void NotificationBannerUI::Update() {
    if (showing_ && Engine::Get().time().unscaledTime >= hideAt_) Hide();
}

}  // namespace lw
