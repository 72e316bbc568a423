/*
 * Freezes the time scale for as long as an ad shows: ShowAd saves the scale and sets it to 0, and
 * HideAd or OnDestroy puts it back. The close button only asks the network to close the ad; the
 * panel itself goes away in HideAd.
 */
#include "ui/AdPanelUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace lw {

std::string AdPanelUI::CountdownText(const AdShowing& ad) {
    if (ad.rewarded) return "Reward earned";
    // Rounds up, so 3.2 reads 4; the small subtraction keeps 3.0000001 from reading 4 too.
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(ad.left - 1e-6))) + " s";
}

void AdPanelUI::Start() {
    if (closeButton)
        closeButton->onClick.Add(
            [this] {
                if (network) network->CloseAd();
            },
            this);
}

void AdPanelUI::OnDestroy() {
    if (network) network->SetPresenter(nullptr);
    if (showing_) Time::SetTimeScale(timeScaleBefore_);
}

void AdPanelUI::ShowAd(const AdShowing& ad) {
    // Saved on the first call only, since a repeated ShowAd would save the paused 0.
    if (!showing_) {
        timeScaleBefore_ = Time::timeScale();
        Time::SetTimeScale(0);
    }
    showing_ = true;
    if (panel) panel->SetActive(true);
    UpdateAd(ad);
}

void AdPanelUI::UpdateAd(const AdShowing& ad) {
    if (countdownText) countdownText->SetText(CountdownText(ad));
    if (closeLabel) closeLabel->SetText(ad.rewarded ? "Close" : "Skip");
}

void AdPanelUI::HideAd() {
    if (panel) panel->SetActive(false);
    if (showing_) Time::SetTimeScale(timeScaleBefore_);
    showing_ = false;
}

bool AdPanelUI::ClosesItself() const {
    return RenderSystem::Unseen();
}

}  // namespace lw
