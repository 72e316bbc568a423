/*
 * Reads and raises the top score of the location that the save's current level selects. The label
 * is redrawn on each menu load and on a location change, while SetRecord changes only the save.
 * Without save data, both leave everything as it is.
 */
#include "map/MaxLoopUI.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/GameC.h"
#include "liveops/AmplitudeHelper.h"
#include "map/PlayerLoopSettings.h"
#include "meta/LocationUnlockController.h"
#include "save/SLS.h"

namespace lw {

namespace {

// Null without save data or for an index outside the list, so callers must check the result.
StoredLocation* LocationAt(int index) {
    SaveLoadData* data = SLS::TryData();
    if (!data || index < 0 || index >= static_cast<int>(data->Locations.locations.size())) return nullptr;
    return &data->Locations.locations[static_cast<size_t>(index)];
}

}  // namespace

void MaxLoopUI::Start() {
    // The listener captures `this` and is keyed by it, so that OnDestroy can remove it before the
    // object is gone.
    GameC::onMenuLoad.Add([this] { UpdateText(); }, this);
}

void MaxLoopUI::OnDestroy() {
    GameC::onMenuLoad.RemoveByKey(this);
}

void MaxLoopUI::ChangeLocation(int location) {
    _currentLocation = location;
    UpdateText();
}

void MaxLoopUI::UpdateText() {
    SaveLoadData* data = SLS::TryData();
    if (!text || !data) return;
    StoredLocation* location = LocationAt(data->Game.Level.Value());
    const int top = location ? location->TopScore.Value() : 0;
    const int total = settings ? settings->totalLoopCount : 0;
    text->SetText("Top Score:\nLoop " + std::to_string(top) + "/" + std::to_string(total));
}

void MaxLoopUI::SetRecord(int loopCount) {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    // A level played before the menu set up the locations keeps its score all the same.
    LocationUnlockController::EnsureLocations(data->Locations);
    StoredLocation* location = LocationAt(data->Game.Level.Value());
    // Only a strictly higher loop passes: with 7 stored, 7 ends here and 8 is recorded.
    if (!location || location->TopScore.Value() >= loopCount) return;
    location->TopScore.SetValue(loopCount);
    if (settings && loopCount == settings->totalLoopCount) {
        StoredLocation* second = LocationAt(1);
        // An already open location is left alone, so the unlock event is not sent again.
        if (second && !second->isOpen.Value()) {
            second->isOpen.SetValue(true);
            if (AmplitudeHelper* amplitude = AmplitudeHelper::Find())
                amplitude->LocationUnlock(data->Game.Level.Value() + 1);
        }
    }
}

}  // namespace lw
