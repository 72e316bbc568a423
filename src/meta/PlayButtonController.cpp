#include "meta/PlayButtonController.h"

#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "meta/EnergyController.h"
#include "meta/EnergySettings.h"
#include "meta/LocationUnlockController.h"
#include "save/SLS.h"
#include "util/InvokeExtensions.h"

namespace lw {

void PlayButtonController::Start() {
    if (buttonEnergyTest && settings)
        buttonEnergyTest->SetText("x" + std::to_string(settings->energyPerPlay));
}

void PlayButtonController::Play() {
    SaveLoadData* data = SLS::TryData();
    if (loading_ || !data || !settings) return;
    if (data->Game.Energy.Value() < settings->energyPerPlay) {
        onNotEnoughEnergy.Invoke();
        return;
    }
    // A save that has not been to the map screen yet has no locations: it gets the two of a new game.
    LocationUnlockController::EnsureLocations(data->Locations);
    if (!LocationUnlockController::IsOpen(data->Locations, _currentWorld)) return;
    loading_ = true;
    if (energyController)
        energyController->OnPlay();
    else
        data->Game.Energy.Add(-settings->energyPerPlay);
    InvokeExtensions::Invoke(this, loadLvlDelay, [] {
        if (GameC* game = GameC::inst()) game->LoadLevel();
    });
}

}  // namespace lw
