/*
 * Switches the global time scale between 1 and speedMulti and keeps the button's label, icon and
 * colour in step with it. A click toggles the speed, and the end of a level, won or lost, goes
 * through the same Off path. Start registers both handlers with this object as the key, and
 * OnDestroy removes them by that key.
 */
#include "game/GameSpeedController.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "liveops/AmplitudeHelper.h"

namespace lw {

std::string GameSpeedController::SpeedLabel(float multiplier) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "x%g", static_cast<double>(multiplier));
    return buf;
}

void GameSpeedController::Start() {
    amplitude = AmplitudeHelper::Find();
    GameC::onLevelEnd.Add([this](bool) { Off(); }, this);
    if (speedBtn) speedBtn->onClick.Add([this] { ToggleSpeed(); }, this);
}

void GameSpeedController::OnDestroy() {
    // The signal is static and outlives this component; a handler left in it would run on a
    // destroyed object.
    GameC::onLevelEnd.RemoveByKey(this);
    if (speedBtn) speedBtn->onClick.RemoveByKey(this);
}

void GameSpeedController::ToggleSpeed() {
    if (_isOn)
        Off();
    else
        On();
}

void GameSpeedController::Show(int index) {
    // A list too short for the index leaves the current look: with one sprite, Show(1) keeps the
    // icon as it was.
    if (icon && index < static_cast<int>(sprites.size())) icon->SetSprite(sprites[index]);
    if (btnGraphic && index < static_cast<int>(colors.size())) btnGraphic->color = colors[index];
}

void GameSpeedController::On() {
    _isOn = true;
    if (speedText) speedText->SetText(SpeedLabel(speedMulti));
    Show(1);
    Time::SetTimeScale(speedMulti);
    if (AmplitudeHelper* a = amplitude.get()) a->SpeedUp();
}

void GameSpeedController::Off() {
    _isOn = false;
    if (speedText) speedText->SetText("x1");
    Show(0);
    Time::SetTimeScale(1);
}

void GameSpeedController::ShowButton() {
    if (speedBtn) speedBtn->gameObject().SetActive(true);
}

void GameSpeedController::HideButton() {
    if (speedBtn) speedBtn->gameObject().SetActive(false);
}

}  // namespace lw
