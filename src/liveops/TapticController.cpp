/*
 * Reads and flips the stored vibration flag, then brings the sprite and the haptics in line with
 * it. Start sets only the sprite; the haptics are switched on a click.
 */
#include "liveops/TapticController.h"

#include "engine/ui/Image.h"
#include "save/SLS.h"
#include "services/Haptics.h"

namespace lw {

void TapticController::Start() {
    if (SaveLoadData* data = SLS::TryData()) Show(data->Settings.VibrationEnabled.Value());
}

void TapticController::OnVibrationClick() {
    SaveLoadData* data = SLS::TryData();
    // Without a loaded save the click does nothing.
    if (!data) return;
    StoredValue<bool>& vibration = data->Settings.VibrationEnabled;
    vibration.SetValue(!vibration.Value());
    Show(vibration.Value());
    Haptics::SetHapticsActive(vibration.Value());
}

void TapticController::Show(bool on) {
    if (vibrationImg) vibrationImg->SetSprite(on ? vibrationOn : vibrationOff);
}

}  // namespace lw
