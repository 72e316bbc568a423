/*
 * Turns the loops of a run into experience, raises the stored level with it and plays the gain as
 * a chain of slider fills. Show and SetupLevelSlider both leave the arithmetic to Apply, write its
 * result to the save data and hand the fills to PlayFills. The saved values are thus set before
 * the first fill moves, and the animation only displays them.
 */
#include "meta/PlayerLevelReward.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "meta/PlayerLevelSettings.h"
#include "save/SLS.h"

namespace lw {

namespace {

// A run's gain cannot raise more levels than this in one go (a guard against broken data; the curve's
// own values are validated).
constexpr int kMaxLevelUps = 1000;

}  // namespace

// Goes from xpPerRun.x at loop 1 to xpPerRun.y at the last loop: loop 5 of 9 gives t = 4 / 8, so
// {1, 3} yields 2. Loop 0 is clamped to the first value, and a total of one loop or less gives the
// second.
float PlayerLevelReward::RunExperience(int loop, int totalLoopCount, Vector2 xpPerRun) {
    float t =
        totalLoopCount > 1 ? static_cast<float>(loop - 1) / static_cast<float>(totalLoopCount - 1) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return xpPerRun.x + (xpPerRun.y - xpPerRun.x) * t;
}

// Experience is the filled share of one level, so each whole 1 in the sum is a level. Level 3 at
// 0.5 with a gain of 1.75 sums to 2.25: level 3 fills from 0.5 to 1, level 4 from 0 to 1 and level
// 5 from 0 to 0.25.
PlayerLevelReward::Result PlayerLevelReward::Apply(int level, float xp, float gain) {
    Result r;
    r.level = std::max(1, level);
    float start = std::isfinite(xp) ? std::clamp(xp, 0.0f, 1.0f) : 0.0f;
    float total = start + (std::isfinite(gain) && gain > 0 ? gain : 0.0f);
    for (int ups = 0; total >= 1 && ups < kMaxLevelUps; ++ups) {
        r.fills.push_back({r.level, start, 1});
        ++r.level;
        total -= 1;
        start = 0;
    }
    // Only true when the cap stopped the loop; the rest is dropped so that xp stays below 1.
    if (total >= 1) total = 0;
    // Pushed even when empty, as PlayFills takes every fill but the last for a level gained.
    r.fills.push_back({r.level, start, total});
    r.xp = total;
    return r;
}

void PlayerLevelReward::Start() {
    if (levleUI) levleUI->SetActive(false);
    GameC::onLevelEnd.Add(
        [this](bool) {
            if (levleUI && !shown_) levleUI->SetActive(false);
        },
        this);
}

void PlayerLevelReward::OnDestroy() {
    GameC::onLevelEnd.RemoveByKey(this);
}

void PlayerLevelReward::Show(int loop) {
    if (shown_) return;
    shown_ = true;
    _loop = loop;
    SaveLoadData* data = SLS::TryData();
    if (!data || !settings) return;
    const int level = std::max(1, data->Game.PlayerLevel.Value());
    // Higher levels fill more slowly: 2 experience at level 4 fill half a level.
    const float gain = RunExperience(loop, totalLoopCount, settings->xpPerRun) / static_cast<float>(level);
    // Into the save now; the display follows after its delay.
    const float before = data->Game.PlayerXp.Value();
    Result r = Apply(level, before, gain);
    data->Game.PlayerLevel.SetValue(r.level);
    data->Game.PlayerXp.SetValue(r.xp);
    if (levelText) levelText->SetText(std::to_string(level));
    if (levelSlider) levelSlider->SetValueWithoutNotify(std::clamp(before, 0.0f, 1.0f));
    Engine::Get().routines().Start(PlayFills(std::move(r.fills)), this);
}

// Adds xp as it is, without dividing by the level and without the once-only check of Show.
void PlayerLevelReward::SetupLevelSlider(float xp) {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    Result r = Apply(data->Game.PlayerLevel.Value(), data->Game.PlayerXp.Value(), xp);
    data->Game.PlayerLevel.SetValue(r.level);
    data->Game.PlayerXp.SetValue(r.xp);
    Engine::Get().routines().Start(PlayFills(std::move(r.fills)), this);
}

// The fills are taken by value so that they live in the coroutine across its waits.
Routine PlayerLevelReward::PlayFills(std::vector<Fill> fills) {
    const float delay = settings ? settings->delay : 0.0f;
    const float fillTime = settings ? settings->levelSliderAnimTime : 0.5f;
    co_await WaitRealSeconds{delay};
    if (levleUI) levleUI->SetActive(true);
    for (size_t i = 0; i < fills.size(); ++i) {
        const Fill& f = fills[i];
        if (levelText) levelText->SetText(std::to_string(f.level));
        if (levelSlider) {
            levelSlider->SetValueWithoutNotify(f.from);
            Slider* slider = levelSlider;
            Tweens::To([slider] { return slider->value(); },
                       [slider](float v) { slider->SetValueWithoutNotify(v); }, f.to, fillTime)
                .SetUpdate(true)
                .SetTarget(this);
        }
        co_await WaitRealSeconds{fillTime};
        if (i + 1 < fills.size()) {
            // Filled: the next level, with a pulse of the badge.
            if (levelText) levelText->SetText(std::to_string(f.level + 1));
            if (levelNumGb)
                Tweens::PunchScale(*levelNumGb, {0.25f, 0.25f, 0}, 0.35f, 6, 0.8f)
                    .SetUpdate(true)
                    .SetTarget(this);
        }
    }
}

}  // namespace lw
