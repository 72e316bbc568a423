/*
 * Keeps the energy offer current while it is up. Show and Watch refresh at once, Update about four
 * times a second, and Refresh either rewrites the texts or closes the panel when the total covers
 * a play.
 */
#include "meta/EnergyOfferUI.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/EnergyController.h"
#include "meta/EnergySettings.h"
#include "meta/RewardedController.h"
#include "save/SLS.h"

namespace lw {

void EnergyOfferUI::Start() {
    if (watchButton) watchButton->onClick.Add([this] { Watch(); }, this);
    // If Show ran before Start, the panel must stay open.
    if (!shown_ && panel) panel->SetActive(false);
}

void EnergyOfferUI::Show() {
    shown_ = true;
    if (panel) panel->SetActive(true);
    nextRefresh_ = 0;
    Refresh();
}

void EnergyOfferUI::Hide() {
    shown_ = false;
    if (panel) panel->SetActive(false);
}

void EnergyOfferUI::Watch() {
    if (rewarded) rewarded->CheckAndShowRewardedAds();
    Refresh();
}

void EnergyOfferUI::Update() {
    if (!shown_) return;
    const double now = Time::unscaledTime();
    if (now < nextRefresh_) return;
    nextRefresh_ = now + 0.25;
    Refresh();
}

void EnergyOfferUI::Refresh() {
    SaveLoadData* data = SLS::TryData();
    if (!data || !settings) return;
    const int energy = data->Game.Energy.Value();
    // This also applies to Show itself: with enough energy the panel closes again within the same
    // call.
    if (energy >= settings->energyPerPlay) {
        Hide();
        return;
    }
    const bool ready = rewarded && rewarded->IsReady();
    if (watchButton) watchButton->SetInteractable(ready);
    if (watchLabel)
        watchLabel->SetText(ready ? "Watch a video: +" + std::to_string(settings->energyPerPlay)
                                  : "No video right now");
    if (refillText) {
        const double left =
            EnergyController::SecondsToNext(energy, data->Game.ExitTime.Value(), DateTime::Now(), *settings);
        // The first missing unit takes the time left, each further one a whole period. With a cost
        // of 5, a total of 2, 10-minute periods and 4 minutes left, the full play is 4 + 2 * 10 =
        // 24 minutes away.
        const int missing = settings->energyPerPlay - energy;
        refillText->SetText(
            "Energy " + std::to_string(energy) + "/" + std::to_string(settings->energyPerPlay) +
            " for a play. Next +1 in " + EnergyController::FormatCountdown(left) +
            (missing > 1 ? ", full play in " + EnergyController::FormatCountdown(
                                                   left + (missing - 1) * settings->minutesPerEnergy * 60.0)
                         : ""));
    }
}

}  // namespace lw
