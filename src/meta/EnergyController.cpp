/*
 * Refills, spends and shows the player's energy. Update calls CalculateEnergy a few times a
 * second, which turns the time since Game.ExitTime into units through Periods and Gained and then
 * moves that step on. Writes to Game.Energy reach the label and slider through the value's change
 * event, which Start subscribes to. The static helpers hold the arithmetic and touch no state, so
 * the offer pop-up uses the same countdown.
 */
#include "meta/EnergyController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "liveops/RemoteConfigManager.h"
#include "meta/EnergySettings.h"
#include "save/SLS.h"

namespace lw {

namespace {

// How often the clock is looked at while the menu is up (real seconds): a unit or a countdown second
// is never more than this late.
constexpr double kCheckEvery = 0.25;

// The sum is clamped as a double, before the cast, so a huge span ends at the limits of DateTime
// instead of overflowing. Kind and offset carry over from t.
DateTime AddSeconds(const DateTime& t, double seconds) {
    const double ticks = seconds * static_cast<double>(DateTime::kTicksPerSecond);
    const double limit = static_cast<double>(DateTime::kMaxTicks);
    const double sum = std::clamp(static_cast<double>(t.ticks()) + ticks, 0.0, limit);
    return DateTime::FromTicks(static_cast<int64_t>(sum), t.kind(), t.offsetMinutes());
}

std::string Fraction(int total, int max) {
    return std::to_string(total) + "/" + std::to_string(max);
}

}  // namespace

// With a period of 10 minutes, 1199 seconds are 19 whole minutes and so 1 period; 1200 seconds
// make 2. The negated comparison also turns away a NaN span.
long long EnergyController::Periods(double secondsSinceStep, int minutesPerEnergy) {
    if (minutesPerEnergy <= 0 || !(secondsSinceStep > 0)) return 0;
    // Whole minutes first, as the refill has always counted them, then whole periods of those.
    const double minutes = std::floor(secondsSinceStep / 60.0);
    const double periods = std::floor(minutes / minutesPerEnergy);
    // The bound keeps the conversion to an integer within range for absurdly long spans.
    return periods >= 1e15 ? static_cast<long long>(1e15) : static_cast<long long>(periods);
}

// With a cap of 30, a total of 28 and 5 periods, the sum 33 is cut to 30 and the gain is 2.
// Periods are limited to the cap before the addition, so the sum cannot overflow.
int EnergyController::Gained(int energy, double secondsSinceStep, const EnergySettings& s) {
    if (energy >= s.maxEnergy) return 0;
    const long long periods = std::min<long long>(Periods(secondsSinceStep, s.minutesPerEnergy), s.maxEnergy);
    const long long total = std::clamp<long long>(static_cast<long long>(energy) + periods, 0, s.maxEnergy);
    return static_cast<int>(total - energy);
}

// With a 10-minute period and 150 seconds gone, 450 remain. A step in the future counts as no time
// gone, giving a whole period. 0 can also mean that a unit is due but not yet added.
double EnergyController::SecondsToNext(int energy, const DateTime& step, const DateTime& now,
                                       const EnergySettings& s) {
    if (energy >= s.maxEnergy || s.minutesPerEnergy <= 0) return 0;
    const double period = s.minutesPerEnergy * 60.0;
    const double since = std::max(0.0, now.SecondsSince(step));
    if (since >= period) return 0;
    return period - since;
}

// Rounds up, so the text reaches 0:00 only when the time is really over: 59.2 seconds show as
// 1:00, and 3725 as 1:02:05. Negative input shows 0:00.
std::string EnergyController::FormatCountdown(double seconds) {
    const long long s = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

void EnergyController::CalculateEnergy() {
    SaveLoadData* data = SLS::TryData();
    if (!data || !settings) return;
    GameData& game = data->Game;
    const DateTime now = DateTime::Now();
    const int energy = game.Energy.Value();
    // At the cap the refill waits, and its clock with it; a step in the future (the clock went back)
    // counts as now.
    if (energy >= settings->maxEnergy || game.ExitTime.Value().SecondsSince(now) > 0) {
        game.ExitTime.SetValue(now);
        return;
    }
    const double since = now.SecondsSince(game.ExitTime.Value());
    const long long periods = Periods(since, settings->minutesPerEnergy);
    // The step is left alone here; moving it on each check would keep a period from ever filling
    // up.
    if (periods <= 0) return;
    const int gained = Gained(energy, since, *settings);
    game.Energy.SetValue(std::clamp(energy + gained, 0, settings->maxEnergy));
    // Reaching the cap drops the leftover time. Below it the step moves by the paid periods only:
    // with 10-minute periods, 25 minutes give 2 units, the step moves 20 minutes and 5 carry over.
    if (game.Energy.Value() >= settings->maxEnergy)
        game.ExitTime.SetValue(now);
    else
        game.ExitTime.SetValue(
            AddSeconds(game.ExitTime.Value(), periods * settings->minutesPerEnergy * 60.0));
}

// A total above the maximum shows as it is, such as 35/30, while the bar stays full. The slider is
// set without notifying its listeners.
void EnergyController::DisplayEnergy(int energyAmount) {
    const int max = settings ? settings->maxEnergy : 0;
    if (energyCount) energyCount->SetText(Fraction(energyAmount, max));
    if (energySlider)
        energySlider->SetValueWithoutNotify(
            max > 0 ? std::clamp(static_cast<float>(energyAmount) / static_cast<float>(max), 0.0f, 1.0f)
                    : 0.0f);
}

// The cost is taken without comparing it to the total, so callers have to check first that the
// play can be paid.
void EnergyController::OnPlay() {
    SaveLoadData* data = SLS::TryData();
    if (!data || !settings) return;
    GameData& game = data->Game;
    const int before = game.Energy.Value();
    game.Energy.SetValue(before - settings->energyPerPlay);
    // Leaving the cap starts the refill clock now, not at the last time it was looked at.
    if (before >= settings->maxEnergy && game.Energy.Value() < settings->maxEnergy)
        game.ExitTime.SetValue(DateTime::Now());
    if (energyPerPlayCount) energyPerPlayCount->SetText("-" + std::to_string(settings->energyPerPlay));
    // Starts at the total before the payment, so the label runs down to the new one although the
    // save already holds it.
    auto shown = std::make_shared<float>(static_cast<float>(before));
    const float target = static_cast<float>(game.Energy.Value());
    Tweens::To([shown] { return *shown; }, [shown](float v) { *shown = v; }, target, animDuration)
        .SetEase(Ease::Linear)
        .SetTarget(this)
        .OnUpdate([this, shown] { DisplayEnergy(static_cast<int>(std::lround(*shown))); })
        .OnComplete([this] {
            // Reads the stored total afresh, since a refill or reward may have changed it during
            // the count.
            if (SaveLoadData* d = SLS::TryData()) DisplayEnergy(d->Game.Energy.Value());
        });
    if (animated) {
        animated->gameObject().SetActive(true);
        // The last drop left the marker at -height, so each play starts it from the top again.
        animated->SetLocalPosition({0, 0, 0});
        GameObject* marker = &animated->gameObject();
        Tweens::LocalMoveY(*animated, -height, animDuration)
            .SetEase(ease)
            .SetTarget(this)
            .OnComplete([marker] { marker->SetActive(false); });
    }
}

void EnergyController::MoreEnergy() {
    if (SaveLoadData* data = SLS::TryData()) data->Game.Energy.SetValue(999);
}

void EnergyController::Start() {
    // Runs before the first display, so units earned while the game was closed are already counted
    // in.
    CalculateEnergy();
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    DisplayEnergy(data->Game.Energy.Value());
    data->Game.Energy.OnValueChanged.Add([this](int v) { DisplayEnergy(v); }, this);
    // New remote settings may bring another maximum.
    RemoteConfigManager::onSettingsApplied.Add(
        [this](ConfigOrigin) {
            if (SaveLoadData* d = SLS::TryData()) DisplayEnergy(d->Game.Energy.Value());
        },
        this);
    if (animated) animated->gameObject().SetActive(false);
}

void EnergyController::Update() {
    const double now = Time::unscaledTime();
    if (now < nextCheck_) return;
    nextCheck_ = now + kCheckEvery;
    // Comes before the countdown text, which reads the total and the step this call may change.
    CalculateEnergy();
    SaveLoadData* data = SLS::TryData();
    if (!refillTimer || !data || !settings) return;
    const int energy = data->Game.Energy.Value();
    if (energy >= settings->maxEnergy)
        refillTimer->SetText(fullText);
    else
        refillTimer->SetText("+1 in " + FormatCountdown(SecondsToNext(energy, data->Game.ExitTime.Value(),
                                                                      DateTime::Now(), *settings)));
}

void EnergyController::OnDestroy() {
    if (SaveLoadData* data = SLS::TryData()) data->Game.Energy.OnValueChanged.RemoveByKey(this);
    RemoteConfigManager::onSettingsApplied.RemoveByKey(this);
}

}  // namespace lw
