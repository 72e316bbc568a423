/*
 * Reckons the free chest's remaining time from a stored amount and the moment it was stored,
 * instead of counting frames down. LoadTime and Update read this pair through SecondsLeft and
 * switch to Unlock at zero; SaveTime, Lock and UnlockNow write it. Amount and moment must be
 * written together, or elapsed time would be counted twice or lost. While ready_ is set, Update
 * rests and Open is let through.
 */
#include "meta/MenuChestController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "liveops/AmplitudeHelper.h"
#include "meta/ChestAnimation.h"
#include "meta/MenuChestRewardController.h"
#include "meta/MenuChestSettings.h"
#include "save/SLS.h"

namespace lw {

namespace {

constexpr const char* kReadyText = "GET FREE!";

// Without settings a cooking lasts 43200 seconds, twelve hours.
double CookTime(const MenuChestSettings* s) {
    return s ? s->chestCookTime : 43200.0;
}

}  // namespace

double MenuChestController::RemainingAt(double stored, const DateTime& savedAt, const DateTime& now,
                                        double cookTime) {
    const double elapsed = std::max(0.0, now.SecondsSince(savedAt));
    // For a cook time of 43200, a stored 50000 is first cut to 43200, so 3600 seconds later 39600
    // are left.
    const double left = std::min(stored, cookTime) - elapsed;
    // A stored NaN passes through min and would pass through clamp too, so it is caught here and
    // means a full cooking.
    return std::isnan(left) ? cookTime : std::clamp(left, 0.0, cookTime);
}

double MenuChestController::SecondsLeft(const GameData& game, const DateTime& now, double cookTime) {
    return RemainingAt(game.MenuChestTime.Value(), game.TimeForChestCalc.Value(), now, cookTime);
}

std::string MenuChestController::FormatTimer(double seconds) {
    // Negative input shows as zero. 93784 seconds are 1 day and 7384 seconds, which gives
    // 1.02:03:04.
    const long long s = std::max(0LL, static_cast<long long>(std::floor(seconds)));
    const long long days = s / 86400;
    char text[40];
    if (days > 0)
        std::snprintf(text, sizeof text, "%lld.%02lld:%02lld:%02lld", days, s / 3600 % 24, s / 60 % 60,
                      s % 60);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

void MenuChestController::Start() {
    LoadTime();
    GameC::onMenuLoad.Add([this] { SaveTime(); }, this);
    GameC::onLevelLoad.Add([this](int) { SaveTime(); }, this);
    Engine::Get().onQuit.Add([this] { SaveTime(); }, this);
}

void MenuChestController::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
    GameC::onLevelLoad.RemoveByKey(this);
    if (Engine* engine = Engine::TryGet()) engine->onQuit.RemoveByKey(this);
}

void MenuChestController::LoadTime() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    _chestCookTimeRemain = SecondsLeft(data->Game, DateTime::Now(), CookTime(settings));
    if (_chestCookTimeRemain > 0) {
        ready_ = false;
        if (chest) chest->SetInteractable(false);
        if (shopTabMark) shopTabMark->SetActive(false);
        ShowTimer();
    } else {
        _chestCookTimeRemain = 0;
        Unlock();
    }
}

void MenuChestController::SaveTime() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    // One reading of the clock serves both the reckoning and the stamp, so no time slips between
    // them: 100 stored, saved 30 seconds later, becomes 70 as of now.
    const DateTime now = DateTime::Now();
    // From the stored values, so that a save never undoes time that has passed.
    _chestCookTimeRemain = SecondsLeft(data->Game, now, CookTime(settings));
    data->Game.MenuChestTime.SetValue(static_cast<float>(_chestCookTimeRemain));
    data->Game.TimeForChestCalc.SetValue(now);
}

void MenuChestController::Update() {
    if (ready_) return;
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    _chestCookTimeRemain = SecondsLeft(data->Game, DateTime::Now(), CookTime(settings));
    if (_chestCookTimeRemain <= 0) {
        _chestCookTimeRemain = 0;
        Unlock();
        return;
    }
    ShowTimer();
}

void MenuChestController::ShowTimer() {
    const long long second = static_cast<long long>(std::floor(_chestCookTimeRemain));
    // Update comes here every frame while cooking; the text is rebuilt only when the whole second
    // changes.
    if (second == shownSecond_) return;
    shownSecond_ = second;
    if (timer) timer->SetText(FormatTimer(_chestCookTimeRemain));
}

void MenuChestController::Unlock() {
    ready_ = true;
    // No remaining second equals -1, so the next ShowTimer is sure to replace the ready text.
    shownSecond_ = -1;
    if (chest) chest->SetInteractable(true);
    if (timer) timer->SetText(kReadyText);
    if (shopTabMark) shopTabMark->SetActive(true);
    if (chestAnimation) chestAnimation->Animate();
}

void MenuChestController::Lock() {
    ready_ = false;
    if (chest) chest->SetInteractable(false);
    _chestCookTimeRemain = CookTime(settings);
    if (SaveLoadData* data = SLS::TryData()) {
        data->Game.MenuChestTime.SetValue(static_cast<float>(_chestCookTimeRemain));
        data->Game.TimeForChestCalc.SetValue(DateTime::Now());
    }
    if (shopTabMark) shopTabMark->SetActive(false);
    if (chestAnimation) chestAnimation->StopAnimation();
    ShowTimer();
}

void MenuChestController::Open() {
    if (!ready_) return;
    // Locked first: a second tap in the same frame, or a call from code, finds it cooking.
    Lock();
    // Drop ends in SLS::Save, by which time Lock has stored the new cooking.
    if (reward) reward->Drop();
    onOpen.Invoke();
    if (AmplitudeHelper* amplitude = AmplitudeHelper::Find()) amplitude->MenuChestOpen();
}

// Rewrites the stored pair to two seconds from now and lets LoadTime show the timer; Update then
// unlocks the chest in the usual way.
void MenuChestController::UnlockNow() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    data->Game.MenuChestTime.SetValue(2.0f);
    data->Game.TimeForChestCalc.SetValue(DateTime::Now());
    ready_ = false;
    LoadTime();
}

}  // namespace lw
