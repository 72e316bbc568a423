/*
 * Copies the saved level and experience into the text and slider, at start and on onMenuLoad,
 * whose subscription is keyed by this component.
 */
#include "meta/PlayerLevelUI.h"

#include <algorithm>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "save/SLS.h"

namespace lw {

void PlayerLevelUI::Start() {
    Show();
    GameC::onMenuLoad.Add([this] { Show(); }, this);
}

void PlayerLevelUI::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

void PlayerLevelUI::Show() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    if (levelText) levelText->SetText(std::to_string(data->Game.PlayerLevel.Value()));
    // Set without notifying, so this refresh doesn't pass for a slider change.
    if (levelSlider) levelSlider->SetValueWithoutNotify(std::clamp(data->Game.PlayerXp.Value(), 0.0f, 1.0f));
}

}  // namespace lw
