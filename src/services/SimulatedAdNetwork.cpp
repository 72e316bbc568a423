/*
 * Plays the part of a rewarded-video network with timers, random draws and events. The public
 * calls mostly record state, and Update() moves it on: it ends the initialization delay, settles a
 * load, reports a failed display and runs down the video on screen. It must therefore be called
 * every frame, or no timed event is raised. A video goes from loading to loaded to showing, and
 * each show uses up the loaded one.
 */
#include "services/SimulatedAdNetwork.h"

#include <algorithm>

namespace lw {

namespace {
constexpr int kNoFill = 204;
constexpr int kDisplayFailed = -23;
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings) : settings_(settings), random_(settings.seed) {}

// A chance of 1 or more, or 0 or less, is settled without touching the generator, so such settings
// use up no random numbers.
bool SimulatedAdNetwork::Draw(double chance) {
    if (chance >= 1) return true;
    if (chance <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < chance;
}

void SimulatedAdNetwork::Initialize() {
    // A repeated call while the delay runs does not restart it.
    if (!initAt_) initAt_ = now_ + settings_.initDelaySeconds;
}

void SimulatedAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    if (load_ != Load::None) return;  // one video at a time: a load under way or a video waiting
    load_ = Load::Loading;
    loadUnit_ = adUnitId;
    loadDoneAt_ = now_ + settings_.loadDelaySeconds;
    ++loadsStarted_;
}

bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return load_ == Load::Loaded && loadUnit_ == adUnitId && !showing_;
}

void SimulatedAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    // A call with no matching video ready is dropped without an event.
    if (!IsRewardedAdReady(adUnitId)) return;
    load_ = Load::None;  // the video is used up, whatever happens to it now
    if (Draw(settings_.displayFailureRate)) {
        displayFailure_ = {adUnitId, kDisplayFailed};
        return;
    }
    showing_ = AdShowing{adUnitId, placement, settings_.adSeconds, settings_.adSeconds, false};
    displayedPending_ = true;
    if (presenter_) presenter_->ShowAd(*showing_);
}

void SimulatedAdNetwork::CloseAd() {
    if (showing_) Hide();
}

void SimulatedAdNetwork::Hide() {
    // Copied first, because reset() destroys the string that the listeners still need.
    const std::string unit = showing_->adUnitId;
    showing_.reset();
    if (presenter_) presenter_->HideAd();
    events.onRewardedHidden.Invoke(unit);
}

void SimulatedAdNetwork::Update(double unscaledSeconds) {
    // Taken before now_ moves. From 10 to 10.5 the step is 0.5; a time of 9 gives 0 and leaves
    // now_ at 10.
    const double step = std::max(0.0, unscaledSeconds - now_);
    now_ = std::max(now_, unscaledSeconds);
    if (initAt_ && now_ >= *initAt_) {
        initAt_.reset();
        events.onInitialized.Invoke(2);
    }
    if (load_ == Load::Loading && now_ >= loadDoneAt_) {
        if (Draw(settings_.fillRate)) {
            load_ = Load::Loaded;
            events.onRewardedLoaded.Invoke(loadUnit_);
        } else {
            load_ = Load::None;
            events.onRewardedLoadFailed.Invoke(loadUnit_, kNoFill);
        }
    }
    if (displayFailure_) {
        auto [unit, code] = *displayFailure_;
        // Cleared before the event, so a listener that shows another video cannot have its new
        // failure wiped.
        displayFailure_.reset();
        events.onRewardedFailedToDisplay.Invoke(unit, code);
    }
    if (!showing_) return;
    if (displayedPending_) {
        displayedPending_ = false;
        events.onRewardedDisplayed.Invoke(showing_->adUnitId);
        return;  // the video starts playing from the next frame
    }
    if (!showing_->rewarded) {
        showing_->left = std::max(0.0, showing_->left - step);
        // Tiny remainders from repeated subtraction count as finished.
        if (showing_->left <= 1e-9) {
            showing_->left = 0;
            showing_->rewarded = true;
            events.onRewardReceived.Invoke(showing_->adUnitId, "energy", 1);
        }
    }
    if (!showing_) return;  // a reward listener closed it
    if (presenter_) presenter_->UpdateAd(*showing_);
    if (showing_->rewarded && (!presenter_ || presenter_->ClosesItself())) Hide();
}

}  // namespace lw
