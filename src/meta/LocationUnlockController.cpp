/*
 * Mirrors the stored open flags onto the cards: Start fills an empty list, subscribes to each flag
 * and then paints the present values, and OnDestroy removes the subscriptions by the same key.
 * List and cards are matched by index alone, so both need the same order.
 */
#include "meta/LocationUnlockController.h"

#include "meta/LocationUI.h"
#include "save/SLS.h"

namespace lw {

void LocationUnlockController::EnsureLocations(LocationData& locations) {
    if (!locations.locations.empty()) return;
    locations.locations.emplace_back(true);
    locations.locations.emplace_back(false);
    SLS::Save();
}

bool LocationUnlockController::IsOpen(const LocationData& locations, int index) {
    if (index < 0 || index >= static_cast<int>(locations.locations.size())) return false;
    return locations.locations[static_cast<size_t>(index)].isOpen.Value();
}

void LocationUnlockController::Unlock(int index, bool unlocked) {
    // A stored location without a card is ignored, so the list may be longer than locs.
    if (index < 0 || index >= static_cast<int>(locs.size()) || !locs[static_cast<size_t>(index)]) return;
    if (unlocked)
        locs[static_cast<size_t>(index)]->SetUnlocked();
    else
        locs[static_cast<size_t>(index)]->SetLocked();
}

void LocationUnlockController::Unlock(const StoredLocation& loc, bool unlocked) {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    const auto& list = data->Locations.locations;
    // Matched by address, so only a reference into the stored list finds its card; an equal copy
    // changes nothing.
    for (size_t i = 0; i < list.size(); ++i)
        if (&list[i] == &loc) Unlock(static_cast<int>(i), unlocked);
}

void LocationUnlockController::Start() {
    SaveLoadData* data = SLS::TryData();
    if (!data) return;
    EnsureLocations(data->Locations);
    auto& list = data->Locations.locations;
    for (size_t i = 0; i < list.size(); ++i) {
        const int index = static_cast<int>(i);
        list[i].isOpen.OnValueChanged.Add(
            [this, index](bool open) {
                // Only opening is followed live; a flag set back to false leaves the card as it
                // is.
                if (open) Unlock(index, true);
            },
            this);
    }
    for (size_t i = 0; i < list.size(); ++i) Unlock(static_cast<int>(i), list[i].isOpen.Value());
}

void LocationUnlockController::OnDestroy() {
    if (SaveLoadData* data = SLS::TryData())
        for (auto& loc : data->Locations.locations) loc.isOpen.OnValueChanged.RemoveByKey(this);
}

}  // namespace lw
